#include "render/fast/one_thread_counts.h"

#include <atomic>
#include <utility>

namespace {

// A root block's perimeter.
constexpr std::size_t mostPointsInABatch = 4 * static_cast<std::size_t>(rootBlockSize) - 4;

constexpr int parentOf(int block) {
  return (block - 1) / 4;
}

}  // namespace

void OneThreadCounts::begin(const ViewParameters& v) {
  view_ = v;
  rule_ = escapeRuleOf(v);
  colours_.prepare(rule_.stopCount);
  rootDone();
}

void OneThreadCounts::rootDone() {
  counted_.fill(false);
  storage_.clear();
}

const CountedBlock& OneThreadCounts::of(const Block& b) {
  if (!counted_[b.number]) countFrom(b);
  CountedBlock& result = results_[b.number];
  // The storage may have moved since the block was counted.
  result.colours = storage_.data() + offsets_[b.number];
  return result;
}

// The walk has judged the parent of every block it comes to, so the parent's place is known.
void OneThreadCounts::countFrom(const Block& b) {
  level_.clear();
  if (b.number == 0) {
    level_.push_back(b);
  } else {
    forEachChild(blocks_[parentOf(b.number)], [&](const Block& sibling) {
      if (sibling.number >= b.number) level_.push_back(sibling);
    });
  }
  std::size_t room = mostPointsInABatch;
  while (!level_.empty()) {
    const std::size_t counted = countLevel(room);
    if (counted >= room) return;
    room -= counted;
    std::swap(level_, nextLevel_);
  }
}

// Counts the level's blocks from the first on, as many as fit in the room (the first always),
// and puts the children of those that split in the next level. Gives the points counted.
std::size_t OneThreadCounts::countLevel(std::size_t room) {
  points_.clear();
  ends_.clear();
  for (const Block& b : level_) {
    const std::size_t before = points_.size();
    forEachEvaluatedPixel(b.x, b.y, b.size,
                          [&](float x, float y) { points_.push_back(pixelToPlane(view_, x, y)); });
    if (!ends_.empty() && points_.size() > room) {
      points_.resize(before);
      break;
    }
    ends_.push_back(points_.size());
  }
  counts_.resize(points_.size());
  static const std::atomic<bool> neverStopped{false};
  counter_(points_.data(), counts_.data(), points_.size(), rule_, neverStopped);
  nextLevel_.clear();
  std::size_t begin = 0;
  for (std::size_t i = 0; i < ends_.size(); ++i) {
    const Block& b = level_[i];
    const std::size_t size = ends_[i] - begin;
    offsets_[b.number] = storage_.size();
    storage_.resize(storage_.size() + size);
    std::int64_t iterations = 0;
    const Perimeter p = colours_.judge(counts_.data() + begin, size,
                                       storage_.data() + offsets_[b.number], iterations);
    results_[b.number] = {nullptr, size, p, iterations};
    blocks_[b.number] = b;
    counted_[b.number] = true;
    if (p.splits(b.size)) forEachChild(b, [&](const Block& c) { nextLevel_.push_back(c); });
    begin = ends_[i];
  }
  return points_.size();
}
