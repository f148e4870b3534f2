// The mouse pointer as the window draws it over the screen: the classic arrow, its tip at the
// pointer's pixel.
#pragma once

constexpr int pointerWidth = 10, pointerHeight = 16;

enum class PointerDot { none, outline, body };

// The dot of the arrow at (column, row) from its tip, both within the arrow's size.
PointerDot pointerDot(int column, int row);
