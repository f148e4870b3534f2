// Where the render goes on: kept by the main loop from pass to pass, moved on by the renderer.
#pragma once

#include <algorithm>
#include <limits>

// The top-left corner of the next 94-pixel block to render.
struct RenderCursor {
  float x = 0, y = 0;
};

// The cursor position of a screen window edge. An edge beyond the 32-bit range (a typed
// " 1D+99") stands at the largest 32-bit real of its sign, far off the screen either way.
inline float cursorPosition(double edge) {
  constexpr double largest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(edge, -largest, largest));
}
