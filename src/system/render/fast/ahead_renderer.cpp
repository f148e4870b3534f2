#include "render/fast/ahead_renderer.h"

#include <algorithm>
#include <cstdint>

#include "render/fast/ahead_workers.h"
#include "render/reference/block_walk.h"
#include "render/reference/evaluate_point.h"
#include "services/pixel_position.h"
#include "services/render_work.h"
#include "services/screen.h"
#include "services/stop.h"
#include "state/view_parameters.h"

namespace {

// The pixel as getPixel and then setPixel would plot it, with the colour's low byte from the
// workers instead of the real-number arithmetic. One look for a break, just before the pixel
// changes, is enough: a pending break still takes effect before the screen changes.
template <DrawCombination combination>
void plot(long long x, long long y, int colour) {
  checkBreak();
  if (combination == DrawCombination::none || !onScreen(x, y)) return;
  const int old = screen.at(static_cast<int>(x), static_cast<int>(y));
  plotPixel(x, y, std::min(combinedColour(combination, old, colour), 15));
}

// The reference's walk, its pixels and their judgement from the workers.
template <DrawCombination combination>
class ReplaySource {
 public:
  ReplaySource(const Workers& workers, std::int64_t root) : workers_(workers), root_(root) {}

  // The pixels' places are worked out here, as the workers did, so that only the colours
  // come from their caches.
  Perimeter evaluate(const Block& b) const {
    const CountedBlock& counted = workers_.awaitBlock(root_, b.number);
    std::size_t i = 0;
    forEachEvaluatedPixel(b.x, b.y, b.size, [&](float x, float y) {
      plot<combination>(pixelPosition(x), pixelPosition(y), counted.colours[i++]);
    });
    RenderWork::add(counted.iterations);
    return counted.perimeter;
  }

 private:
  const Workers& workers_;
  const std::int64_t root_;
};

// Parks the workers however the render ends: complete, interrupted, or by the end of the
// program thrown from a service.
struct RenderInProgress {
  Workers& workers;
  const std::int64_t& root;
  const RenderCursor& cursor;
  ~RenderInProgress() { workers.end(root, cursor); }
};

template <DrawCombination combination>
void replayRoots(Workers& workers, std::int64_t& root, RenderCursor& cursor) {
  scanRootBlocks(cursor, [&](const Block& block) {
    ReplaySource<combination> source(workers, root);
    walkBlock(block, source);
    // An interrupted root stays the one under the cursor.
    if (viewParameters.abortFlag == 1) return;
    workers.replayed(root++);
  });
}

}  // namespace

void renderAhead(RenderCursor& cursor) {
  Workers& workers = Workers::instance();
  std::int64_t root = workers.begin(viewParameters, cursor);
  const RenderInProgress inProgress{workers, root, cursor};
  switch (drawCombinationOf(viewParameters.drawMode)) {
    case DrawCombination::pset:
      return replayRoots<DrawCombination::pset>(workers, root, cursor);
    case DrawCombination::andOld:
      return replayRoots<DrawCombination::andOld>(workers, root, cursor);
    case DrawCombination::xorOld:
      return replayRoots<DrawCombination::xorOld>(workers, root, cursor);
    case DrawCombination::orOld:
      return replayRoots<DrawCombination::orOld>(workers, root, cursor);
    case DrawCombination::none:
      return replayRoots<DrawCombination::none>(workers, root, cursor);
  }
}
