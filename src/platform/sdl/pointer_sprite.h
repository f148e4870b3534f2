// The mouse pointer as the window draws it over the screen.
#pragma once

#include <cstdint>

// Draws the arrow with its tip at (x, y) into a 640 x 480 image of 0xAARRGGBB pixels with
// pitch pixels to a row; the parts off the image are left out.
void drawPointer(std::uint32_t* image, int pitch, int x, int y);
