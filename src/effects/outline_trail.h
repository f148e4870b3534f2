// The dotted, inverted outline of the selection rectangle, and the record of the pixels under
// it that lets the erase put the picture back.
#pragma once

#include <array>

// A rectangle as large as the screen records 2 x 640 + 2 x 480 pixels.
constexpr int outlineTrailCapacity = 2240;

// Recorded pixels at indices 1 to count (the caller's count); index 0 is never used.
struct OutlineTrail {
  std::array<float, outlineTrailCapacity + 1> x{}, y{}, colour{};
};
extern OutlineTrail outlineTrail;

// Appends one pixel with its colour as it is now.
void recordTrailPixel(float& count, float x, float y);
// Records the border of the rectangle and inverts every second recorded pixel.
void drawSelectionOutline(float x1, float y1, float x2, float y2, float& count);
// Writes the recorded colours back and empties the trail.
void eraseSelectionOutline(float& count);
