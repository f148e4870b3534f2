// The dotted, inverted outline of the selection rectangle, and the record of the pixels under
// it that lets the erase put the picture back.
#pragma once

#include "state/program_state.h"

extern OutlineTrail& outlineTrail;

// Appends one pixel with its colour as it is now.
void recordTrailPixel(float& count, float x, float y);
// Records the border of the rectangle and inverts every second recorded pixel.
void drawSelectionOutline(float x1, float y1, float x2, float y2, float& count);
// Writes the recorded colours back and empties the trail.
void eraseSelectionOutline(float& count);
