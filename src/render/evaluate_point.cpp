#include "render/evaluate_point.h"

#include <cmath>
#include <cstdint>

#include "platform/screen.h"
#include "render/view_parameters.h"

namespace {

// The iteration counter is a 16-bit count: a point that neither escapes nor meets the limit
// (a limit that is not a whole number from 1 to 32767) stops here.
constexpr std::int16_t counterLimit = 32767;

std::int16_t escapeCount(PlanePoint c) {
  const auto& v = viewParameters;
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

// The combined colour as drawMode says; -1 when the mode plots nothing. Only the low 8 bits of
// the whole numbers matter to the screen, so the bit operations work on those.
int combinedColour(int old, float colour) {
  const auto& mode = viewParameters.drawMode;
  const int c = lowByte(colour), o = old & 255;
  if (mode == "PSET") return c;
  if (mode == "AND") return o & c;
  if (mode == "XOR") return o ^ c;
  if (mode == "OR") return o | c;
  return -1;
}

}  // namespace

float evaluatePoint(float x, float y) {
  const std::int16_t n = escapeCount(pixelToPlane(x, y));
  // n * colourFactor is exact in double; only its rounding to a whole number remains.
  const float colour =
      static_cast<float>(std::nearbyint(n * static_cast<double>(viewParameters.colourFactor)));
  const int old = getPixel(x, y);
  const int combined = combinedColour(old, colour);
  if (combined >= 0) setPixel(x, y, combined);
  return colour;
}
