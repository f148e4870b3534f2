#include "effects/outline_trail.h"

#include <cmath>
#include <cstddef>

#include "services/screen.h"
#include "services/stop.h"

namespace {

// The list index a whole-number position names; beyond the lists the program stops, as it
// does for any subscript out of range.
std::size_t trailIndex(double k) {
  const double index = std::nearbyint(k);
  if (!(index >= 0 && index <= outlineTrailCapacity)) stopWithFailure("Subscript out of range");
  return static_cast<std::size_t>(index);
}

// Walks from `from` to `to` in steps of `step` (+1 or -1), both ends included.
template <typename Visit>
void walk(float from, float to, float step, Visit visit) {
  for (float v = from; step > 0 ? v <= to : v >= to; v = v + step) visit(v);
}

float sign(float d) {
  return d > 0 ? 1.0f : -1.0f;
}

void recordBorder(float x1, float y1, float x2, float y2, float& count) {
  const float sx = sign(x2 - x1), sy = sign(y2 - y1);
  walk(x1, x2, sx, [&](float x) { recordTrailPixel(count, x, y1); });
  walk(y1, y2, sy, [&](float y) { recordTrailPixel(count, x2, y); });
  walk(x1, x2, sx, [&](float x) { recordTrailPixel(count, x, y2); });
  walk(y1, y2, sy, [&](float y) { recordTrailPixel(count, x1, y); });
}

// Inverts the pixels at the odd positions of the walk, reading each one afresh: a corner
// recorded at two odd positions is inverted twice and shows its own colour.
void invertEverySecond(float count) {
  for (float k = 1; k <= count; k += 2) {
    const std::size_t i = trailIndex(k);
    const int c = getPixel(outlineTrail.x[i], outlineTrail.y[i]);
    setPixel(outlineTrail.x[i], outlineTrail.y[i], c ^ 15);
  }
}

}  // namespace

void recordTrailPixel(float& count, float x, float y) {
  count = count + 1;
  const std::size_t i = trailIndex(count);
  outlineTrail.colour[i] = static_cast<float>(getPixel(x, y));
  outlineTrail.x[i] = x;
  outlineTrail.y[i] = y;
}

void drawSelectionOutline(float x1, float y1, float x2, float y2, float& count) {
  count = 0;
  // A rectangle one pixel wide or high has no outline.
  if (std::fabs(x2 - x1) < 1 || std::fabs(y2 - y1) < 1) return;
  // Every colour is recorded before any pixel changes, so the record holds the picture alone.
  recordBorder(x1, y1, x2, y2, count);
  invertEverySecond(count);
}

void eraseSelectionOutline(float& count) {
  for (float k = 1; k <= count; ++k) {
    const std::size_t i = trailIndex(k);
    setPixel(outlineTrail.x[i], outlineTrail.y[i], outlineTrail.colour[i]);
  }
  outlineTrail = {};
  count = 0;
}
