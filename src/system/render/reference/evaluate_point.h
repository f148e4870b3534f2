// One pixel: the escape-time iteration, its colour and its plot in the draw mode.
#pragma once

#include <cstdint>
#include <string>

#include "state/view_parameters.h"

// Plots the pixel's colour combined with the old pixel as drawMode says, and returns the plain
// colour (0 to 16).
float evaluatePoint(float x, float y);

// The iteration count of the plane point: the passes until the modulus is beyond the radius or
// the count meets the limit, with a square root per pass.
std::int16_t escapeCount(PlanePoint c, const ViewParameters& v);

// How drawMode combines a colour with the old pixel; `none` plots nothing.
enum class DrawCombination { pset, andOld, xorOld, orOld, none };
DrawCombination drawCombinationOf(const std::string& drawMode);

// The plain colour of an iteration count: n * colourFactor, rounded to a whole number.
float colourOfCount(std::int16_t n);
// The low 8 bits of the old pixel and of the colour combined; -1 when nothing is plotted.
constexpr int combinedColour(DrawCombination combination, int old, int colour) {
  switch (combination) {
    case DrawCombination::pset:
      return colour;
    case DrawCombination::andOld:
      return old & colour;
    case DrawCombination::xorOld:
      return old ^ colour;
    case DrawCombination::orOld:
      return old | colour;
    case DrawCombination::none:
      break;
  }
  return -1;
}
