// One pixel: the escape-time iteration, its colour and its plot in the draw mode.
#pragma once

// Plots the pixel's colour combined with the old pixel as drawMode says, and returns the plain
// colour (0 to 16).
float evaluatePoint(float x, float y);
