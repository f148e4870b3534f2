/*
 * Plugs evaluatePoint into the shared block walk: evaluating a block plots its pixels at once and
 * gathers their plain colours into the Perimeter by which walkBlock chooses between fill and
 * split.
 */
#include "render/reference/reference_engine.h"

#include "render/reference/block_walk.h"
#include "render/reference/evaluate_point.h"

namespace {

struct EvaluatingSource {
  Perimeter evaluate(const Block& b) {
    Perimeter p;
    forEachEvaluatedPixel(b.x, b.y, b.size, [&](float x, float y) { p.add(evaluatePoint(x, y)); });
    return p;
  }
};

}  // namespace

void renderBlock(float x, float y, float s) {
  EvaluatingSource source;
  walkBlock(Block{x, y, s, 0}, source);
}

void renderReference(RenderCursor& cursor) {
  scanRootBlocks(cursor, [](const Block& root) { renderBlock(root.x, root.y, root.size); });
}
