#include "render/fast/ahead_renderer.h"

#include <algorithm>
#include <cstdint>

#include "render/fast/ahead_workers.h"
#include "render/fast/engine_cores.h"
#include "render/fast/one_thread_counts.h"
#include "render/reference/block_walk.h"
#include "render/reference/evaluate_point.h"
#include "services/pixel_position.h"
#include "services/render_work.h"
#include "services/screen.h"
#include "services/stop.h"
#include "state/view_parameters.h"

namespace {

// The pixel as getPixel and then setPixel would plot it, with the colour's low byte from the
// counts instead of the real-number arithmetic. One look for a break, just before the pixel
// changes, is enough: a pending break still takes effect before the screen changes.
template <DrawCombination combination>
void plot(long long x, long long y, int colour) {
  checkBreak();
  if (combination == DrawCombination::none || !onScreen(x, y)) return;
  const int old = screen.at(static_cast<int>(x), static_cast<int>(y));
  plotPixel(x, y, std::min(combinedColour(combination, old, colour), 15));
}

// The reference's walk, its pixels and their judgement from the counts: Counts::of(block)
// gives the block's counted pixels.
template <DrawCombination combination, typename Counts>
class ReplaySource {
 public:
  explicit ReplaySource(Counts& counts) : counts_(counts) {}

  // The pixels' places are worked out here, as the counting did, so that only the colours
  // come from the counts.
  Perimeter evaluate(const Block& b) const {
    const CountedBlock& counted = counts_.of(b);
    std::size_t i = 0;
    forEachEvaluatedPixel(b.x, b.y, b.size, [&](float x, float y) {
      plot<combination>(pixelPosition(x), pixelPosition(y), counted.colours[i++]);
    });
    RenderWork::add(counted.iterations);
    return counted.perimeter;
  }

 private:
  Counts& counts_;
};

// The workers' counts of the root blocks in turn, from the number of the first.
struct WorkersCounts {
  Workers& workers;
  std::int64_t root;

  const CountedBlock& of(const Block& b) const { return workers.awaitBlock(root, b.number); }
  void rootDone() { workers.replayed(root++); }
};

// Parks the workers however the render ends: complete, interrupted, or by the end of the
// program thrown from a service.
struct RenderInProgress {
  Workers& workers;
  const std::int64_t& root;
  const RenderCursor& cursor;
  ~RenderInProgress() { workers.end(root, cursor); }
};

template <DrawCombination combination, typename Counts>
void replayRoots(Counts& counts, RenderCursor& cursor) {
  scanRootBlocks(cursor, [&](const Block& block) {
    ReplaySource<combination, Counts> source(counts);
    walkBlock(block, source);
    // An interrupted root stays the one under the cursor.
    if (viewParameters.abortFlag == 1) return;
    counts.rootDone();
  });
}

template <typename Counts>
void replay(Counts& counts, RenderCursor& cursor) {
  switch (drawCombinationOf(viewParameters.drawMode)) {
    case DrawCombination::pset:
      return replayRoots<DrawCombination::pset>(counts, cursor);
    case DrawCombination::andOld:
      return replayRoots<DrawCombination::andOld>(counts, cursor);
    case DrawCombination::xorOld:
      return replayRoots<DrawCombination::xorOld>(counts, cursor);
    case DrawCombination::orOld:
      return replayRoots<DrawCombination::orOld>(counts, cursor);
    case DrawCombination::none:
      return replayRoots<DrawCombination::none>(counts, cursor);
  }
}

}  // namespace

void renderAhead(RenderCursor& cursor) {
  if (fastEngineCores() == 1) {
    // Kept from render to render for its buffers.
    static OneThreadCounts counts;
    counts.begin(viewParameters);
    return replay(counts, cursor);
  }
  Workers& workers = Workers::instance();
  WorkersCounts counts{workers, workers.begin(viewParameters, cursor)};
  const RenderInProgress inProgress{workers, counts.root, cursor};
  replay(counts, cursor);
}
