/*
 * Turns away a cursor beyond the screen rectangle or an undrawable view, then completes
 * viewParameters and runs the chosen engine. The fast engine is handed those parameters as it
 * starts, so the set-up comes first.
 */
#include "render/block_renderer.h"

#include "render/fast/ahead_renderer.h"
#include "render/reference/reference_engine.h"
#include "render/render_engine.h"
#include "services/mouse.h"
#include "services/render_running.h"
#include "state/fixed_text.h"
#include "state/view_parameters.h"

namespace {

// Nothing can be drawn with these parameters: the colour factor or a scale would divide by 0.
bool unusable() {
  const auto& v = viewParameters;
  return v.iterationLimit == 0 || v.screenX2 == v.screenX1 || v.screenY2 == v.screenY1;
}

}  // namespace

void renderView(RenderCursor& cursor, float colourCount) {
  auto& v = viewParameters;
  if (cursor.x >= v.screenX2 || cursor.y >= v.screenY2 || unusable()) return;
  const RenderRunning running;
  // A 1 left by an interrupted render would keep replayRoots from marking its roots done.
  v.abortFlag = 0;
  mouseHide();
  v.colourFactor = colourCount / v.iterationLimit;
  computeScales();
  v.drawMode = withoutTrailingBlanks(v.drawMode);
  if (renderEngine == RenderEngine::reference) {
    renderReference(cursor);
  } else {
    renderAhead(cursor);
  }
}
