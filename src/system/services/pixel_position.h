// Pixel positions as the screen operations receive them.
#pragma once

#include <cmath>

// The whole pixel a real position names: rounded to nearest, ties to even. Positions beyond
// any screen, infinities and NaN become one far off the screen, so they are simply not drawn.
inline long long pixelPosition(double v) {
  constexpr double far = 16777216;  // 2^24: far off any screen, and safe to multiply
  if (!(std::fabs(v) < far))
    return v < 0 ? -static_cast<long long>(far) : static_cast<long long>(far);
  return static_cast<long long>(std::nearbyint(v));
}
