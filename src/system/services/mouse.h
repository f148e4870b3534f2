// The mouse: a driver with the four functions reset (0), show (1), hide (2) and status (3).
#pragma once

#include <cstdint>

// One call of the driver: function number in ax, then bx, cx and dx; the driver answers in
// the same four registers.
void mouseDriverCall(std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx);

void mouseStart();
void mouseReset();
void mouseShow();
void mouseHide();
// Buttons held (1 left, 2 right, 4 middle) and the pointer's pixel position.
void mouseStatus(float& buttons, float& x, float& y);

// The pointer is visible exactly while the driver's visibility count is 0.
bool pointerVisible();
int pointerVisibilityCount();
