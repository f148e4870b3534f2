#include "render/block_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/render_running.h"
#include "render/ahead_renderer.h"
#include "render/block_walk.h"
#include "render/evaluate_point.h"
#include "render/render_engine.h"
#include "shared/view_parameters.h"
#include "shared/fixed_text.h"

namespace {

// The straightforward engine: every pixel evaluated where the walk reaches it.
struct EvaluatingSource {
  Perimeter evaluate(const Block& b) {
    Perimeter p;
    forEachEvaluatedPixel(b.x, b.y, b.size, [&](float x, float y) { p.add(evaluatePoint(x, y)); });
    return p;
  }
};

// Nothing can be drawn with these parameters: the colour factor or a scale would divide by 0.
bool unusable() {
  const auto& v = viewParameters;
  return v.iterationLimit == 0 || v.screenX2 == v.screenX1 || v.screenY2 == v.screenY1;
}

// The first 32-bit row at or below the bound, which a cursor counts as past; infinity for a
// bound beyond the 32-bit range.
float atOrBelow(double bound) {
  const float row = cursorPosition(bound);
  return row < bound ? std::nextafter(row, std::numeric_limits<float>::infinity()) : row;
}

}  // namespace

float cursorPosition(double edge) {
  constexpr double largest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(edge, -largest, largest));
}

void pollForInterrupt() {
  float buttons, x, y;
  mouseStatus(buttons, x, y);
  const bool keyWaiting = !readKey().empty();
  if (!keyWaiting && buttons == 0) return;
  do {
    mouseShow();
    mouseStatus(buttons, x, y);
  } while (buttons != 0);
  viewParameters.abortFlag = 1;
}

// Far from the origin (beyond 2^31) a step of 94 no longer moves a 32-bit cursor, and the
// blocks after it can never be reached: the row ends there, and a row that cannot move on ends
// the picture, with the cursor past the window so that the next pass does not render it again.
bool advanceCursor(RenderCursor& cursor, const ViewParameters& v) {
  const float nextX = cursor.x + rootBlockSize;
  if (nextX != cursor.x) {
    cursor.x = nextX;
    if (cursor.x < v.screenX2) return true;
  }
  cursor.x = cursorPosition(v.screenX1);
  const float nextY = cursor.y + rootBlockSize;
  cursor.y = nextY != cursor.y ? nextY : atOrBelow(v.screenY2);
  return cursor.y < v.screenY2;
}

void renderBlock(float x, float y, float s) {
  EvaluatingSource source;
  walkBlock(Block{x, y, s, 0}, source);
}

void renderView(RenderCursor& cursor, float colourCount) {
  auto& v = viewParameters;
  if (cursor.x >= v.screenX2 || cursor.y >= v.screenY2 || unusable()) return;
  const RenderRunning running;
  v.abortFlag = 0;
  mouseHide();
  v.colourFactor = colourCount / v.iterationLimit;
  computeScales();
  v.drawMode = withoutTrailingBlanks(v.drawMode);
  if (renderEngine == RenderEngine::reference) {
    scanRootBlocks(cursor, [](const Block& root) { renderBlock(root.x, root.y, root.size); });
  } else {
    renderAhead(cursor);
  }
}
