#include "render/reference/evaluate_point.h"

#include <cmath>

#include "services/render_work.h"
#include "services/screen.h"
#include "state/draw_mode.h"
#include "state/view_parameters.h"

namespace {

// The iteration counter is a 16-bit count: a point that neither escapes nor meets the limit
// (a limit that is not a whole number from 1 to 32767) stops here.
constexpr std::int16_t counterLimit = 32767;

// Only the low 8 bits of the whole numbers matter to the screen, so the combination works on
// those.
void plotCombined(float x, float y, float colour, DrawCombination combination) {
  const int old = getPixel(x, y);
  const int combined = combinedColour(combination, old & 255, lowByte(colour));
  if (combined >= 0) setPixel(x, y, combined);
}

}  // namespace

std::int16_t escapeCount(PlanePoint c, const ViewParameters& v) {
  double zr = 0, zi = 0;
  std::int16_t n = 0;
  for (;;) {
    const double t = zr * zr - zi * zi + c.cr;
    zi = zr * 2 * zi + c.ci;
    const double m = std::sqrt(t * t + zi * zi);
    ++n;
    zr = t;
    if (m > v.escapeRadius || n == v.iterationLimit || n == counterLimit) return n;
  }
}

DrawCombination drawCombinationOf(const std::string& mode) {
  if (mode == drawModeName::pset) return DrawCombination::pset;
  if (mode == drawModeName::andOld) return DrawCombination::andOld;
  if (mode == drawModeName::xorOld) return DrawCombination::xorOld;
  if (mode == drawModeName::orOld) return DrawCombination::orOld;
  return DrawCombination::none;
}

float colourOfCount(std::int16_t n) {
  // n * colourFactor is exact in double; only its rounding to a whole number remains.
  return static_cast<float>(std::nearbyint(n * static_cast<double>(viewParameters.colourFactor)));
}

float evaluatePoint(float x, float y) {
  const std::int16_t count = escapeCount(pixelToPlane(x, y), viewParameters);
  RenderWork::add(count);
  const float colour = colourOfCount(count);
  plotCombined(x, y, colour, drawCombinationOf(viewParameters.drawMode));
  return colour;
}
