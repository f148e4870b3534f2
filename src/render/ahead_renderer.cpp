#include "render/ahead_renderer.h"

#include <algorithm>
#include <cstdint>

#include "platform/screen.h"
#include "platform/stop.h"
#include "render/ahead_workers.h"
#include "render/block_walk.h"
#include "render/evaluate_point.h"
#include "render/view_parameters.h"

namespace {

// The reference's walk, its pixels and their judgement from the workers. A pixel is plotted as
// getPixel and then setPixel would plot it, with the colour's low byte from a table instead of
// the real-number arithmetic.
class ReplaySource {
 public:
  ReplaySource(Workers& workers, std::int64_t root, DrawCombination combination)
      : workers_(workers), root_(root), combination_(combination) {}

  Perimeter evaluate(const Block& b) const {
    const CountedBlock& counted = workers_.awaitBlock(root_, b.number);
    for (std::size_t i = 0; i < counted.size; ++i) plot(counted.pixels[i]);
    return counted.perimeter;
  }

 private:
  void plot(const PixelPlot& p) const {
    checkBreak();
    const int old = p.x >= 0 ? screen.at(p.x, p.y) : -1;
    const int colour = workers_.colourByteOf(p.count);
    int combined = colour;
    switch (combination_) {
      case DrawCombination::pset:
        break;
      case DrawCombination::andOld:
        combined = (old & 255) & colour;
        break;
      case DrawCombination::xorOld:
        combined = (old & 255) ^ colour;
        break;
      case DrawCombination::orOld:
        combined = (old & 255) | colour;
        break;
      case DrawCombination::none:
        return;
    }
    checkBreak();
    if (p.x >= 0) plotPixel(p.x, p.y, std::min(combined, 15));
  }

  Workers& workers_;
  const std::int64_t root_;
  const DrawCombination combination_;
};

// Parks the workers however the render ends: complete, interrupted, or by the end of the
// program thrown from a service.
struct RenderInProgress {
  Workers& workers;
  const std::int64_t& root;
  const RenderCursor& cursor;
  ~RenderInProgress() { workers.end(root, cursor); }
};

}  // namespace

void renderAhead(RenderCursor& cursor) {
  Workers& workers = Workers::instance();
  std::int64_t root = workers.begin(viewParameters, cursor);
  const RenderInProgress inProgress{workers, root, cursor};
  const DrawCombination combination = drawCombinationOf(viewParameters.drawMode);
  scanRootBlocks(cursor, [&](const Block& block) {
    ReplaySource source(workers, root, combination);
    walkBlock(block, source);
    // An interrupted root stays the one under the cursor.
    if (viewParameters.abortFlag == 1) return;
    workers.replayed(root++);
  });
}
