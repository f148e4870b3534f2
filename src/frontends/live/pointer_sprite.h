// The mouse pointer as the window draws it over the screen, and a film of the session with
// it: the classic arrow, its tip at the pointer's pixel.
#pragma once

#include "backend/screen_record.h"

constexpr int pointerWidth = 10, pointerHeight = 16;

enum class PointerDot { none, outline, body };

// The dot of the arrow at (column, row) from its tip, both within the arrow's size.
PointerDot pointerDot(int column, int row);

// Calls paint(x, y, dot) at each screen pixel the arrow covers with its tip at (tipX, tipY),
// dot being outline or body; the parts past the screen's right or bottom edge are left out.
template <class Paint>
void forEachPointerDot(int tipX, int tipY, Paint&& paint) {
  for (int row = 0; row < pointerHeight && tipY + row < screenHeight; ++row) {
    for (int column = 0; column < pointerWidth && tipX + column < screenWidth; ++column) {
      const PointerDot dot = pointerDot(column, row);
      if (dot != PointerDot::none) paint(tipX + column, tipY + row, dot);
    }
  }
}
