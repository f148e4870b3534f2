#include "render/block_renderer.h"

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "render/evaluate_point.h"
#include "render/view_parameters.h"
#include "widgets/fixed_text.h"

namespace {

constexpr float rootSize = 94;

// A block whose perimeter is not uniform is split into four; a single pixel has no perimeter.
struct Perimeter {
  float reference;
  float last;
  bool uniform = true;

  void add(float colour) {
    last = colour;
    if (colour != reference) uniform = false;
  }
};

// Runs i from first while i <= last in steps of 1, the end worked out once by the caller.
// Far from the origin a step of 1 no longer changes a 32-bit real; such a run stops rather
// than going on for ever (those pixels are far off the screen).
template <typename Visit>
void countUp(float first, float last, Visit visit) {
  for (float i = first; i <= last;) {
    visit(i);
    const float next = i + 1;
    if (next == i) break;
    i = next;
  }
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

// Nothing can be drawn with these parameters: the colour factor or a scale would divide by 0.
bool unusable() {
  const auto& v = viewParameters;
  return v.iterationLimit == 0 || v.screenX2 == v.screenX1 || v.screenY2 == v.screenY1;
}

}  // namespace

void renderBlock(float x, float y, float s) {
  if (viewParameters.abortFlag == 1) return;
  pollForInterrupt();
  const float c = evaluatePoint(x, y);
  if (s <= 1) return;
  Perimeter p{c, c};
  const auto along = [&](float px, float py) { p.add(evaluatePoint(px, py)); };
  countUp(x + 1, x + s - 2, [&](float i) { along(i, y); });
  countUp(y, y + s - 2, [&](float j) { along(x + s - 1, j); });
  countUp(x + 1, x + s - 1, [&](float i) { along(i, y + s - 1); });
  countUp(y + 1, y + s - 1, [&](float j) { along(x, j); });
  if (p.uniform) {
    fillBox(x + 1, y + 1, x + s - 1, y + s - 1, p.last);
    return;
  }
  const float h = s / 2 - 1;
  renderBlock(x + 1, y + 1, h);
  renderBlock(x + h + 1, y + 1, h);
  renderBlock(x + h + 1, y + h + 1, h);
  renderBlock(x + 1, y + h + 1, h);
}

void renderView(RenderCursor& cursor, float colourCount) {
  auto& v = viewParameters;
  if (cursor.x >= v.screenX2 || cursor.y >= v.screenY2 || unusable()) return;
  v.abortFlag = 0;
  mouseHide();
  v.colourFactor = colourCount / v.iterationLimit;
  computeScales();
  v.drawMode = withoutTrailingBlanks(v.drawMode);
  for (;;) {
    renderBlock(cursor.x, cursor.y, rootSize);
    if (v.abortFlag == 1) return;
    cursor.x = cursor.x + rootSize;
    if (cursor.x < v.screenX2) continue;
    cursor.x = static_cast<float>(v.screenX1);
    cursor.y = cursor.y + rootSize;
    if (cursor.y >= v.screenY2) return;
  }
}
