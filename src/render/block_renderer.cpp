#include "render/block_renderer.h"

#include "platform/mouse.h"
#include "platform/render_running.h"
#include "render/ahead_renderer.h"
#include "render/evaluate_point.h"
#include "render/render_engine.h"
#include "shared/fixed_text.h"
#include "shared/view_parameters.h"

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

}  // namespace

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
