// The worker threads of the fast engine: they count the pixels of the root blocks ahead of the
// replay, the blocks the replay needs first before the others.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <queue>
#include <span>
#include <thread>
#include <vector>

#include "render/fast/counted_block.h"
#include "render/fast/escape_count.h"
#include "render/fast/root_slot.h"
#include "render/reference/block_walk.h"
#include "state/view_parameters.h"

// A block's pixels, or one part of them: the large blocks are shared out, so that the replay
// waits less for the block it needs next.
struct BlockTask {
  std::int64_t root;  // the root block's place in the scan
  int order;          // the block's place in its root's walk
  int depth;
  Block block;
  int part = 0, parts = 1;
  std::size_t pixels = 0;  // how many the block evaluates

  // The replay needs the blocks in this order, so the workers take them in it.
  bool operator>(const BlockTask& other) const {
    if (root != other.root) return root > other.root;
    return order != other.order ? order > other.order : part > other.part;
  }
};

// One worker's buffers for a batch of pixels.
struct Batch {
  std::vector<PlanePoint> points;
  std::vector<std::int16_t> counts;
  std::vector<std::size_t> ends;
  std::vector<bool> splits;
  std::vector<Block> level, nextLevel;
};

// The worker threads, started with the first render and parked between renders. Root blocks
// are numbered on from render to render, so that a slot never holds counts of an earlier
// render under a number the current render uses.
class Workers {
 public:
  static Workers& instance();
  ~Workers();

  // Starts counting the root blocks from the cursor on; returns the number of the first one.
  std::int64_t begin(const ViewParameters& v, RenderCursor from);
  // Stops the workers and waits until none of them is busy with the render any more. The
  // replay stopped in the root block of this number, at the cursor.
  void end(std::int64_t stoppedAt, RenderCursor cursor);

  // Waits until the workers have counted the block's pixels.
  const CountedBlock& awaitBlock(std::int64_t root, int block) const {
    return slotOf(root).await(root, block);
  }
  // The replay is done with the root block: its slot may take another.
  void replayed(std::int64_t root);

 private:
  Workers() = default;
  void work(int index);
  bool take(BlockTask& task);
  void run(const BlockTask& task, Batch& batch);
  bool finish(const BlockTask& task, Batch& batch);
  bool countLevels(std::int64_t root, const Block& parent, Batch& batch);
  bool count(std::int64_t root, std::span<const Block> blocks, Batch& batch);
  enum class PartCounted { stopped, part, block };
  PartCounted countPart(const BlockTask& task, Batch& batch);
  void push(std::int64_t root, int order, int depth, const Block& block);
  bool slotFree() const { return nextRoot_ < replayedRoots_.load() + std::ssize(slots_); }
  std::int64_t firstRoot(const ViewParameters& v, RenderCursor from);
  RootSlot& slotOf(std::int64_t root) const { return *slots_[root % std::ssize(slots_)]; }

  // Set by begin while no worker is busy, read by the workers.
  ViewParameters view_;
  EscapeRule rule_{};
  const EscapeCounter counter_ = fastestEscapeCounter();
  CountColours colours_;
  std::vector<std::unique_ptr<RootSlot>> slots_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool rendering_ = false;
  bool quit_ = false;
  int busy_ = 0;  // workers between taking a task and asking for the next
  std::priority_queue<BlockTask, std::vector<BlockTask>, std::greater<>> tasks_;
  RenderCursor nextCorner_;
  bool rootsLeft_ = false;
  std::int64_t nextRoot_ = 0;
  std::int64_t unusedRoot_ = 0;  // the first number no render has used
  // Where the last render stopped, for a resume to take up the roots already counted.
  ViewParameters stoppedView_;
  RenderCursor stoppedCursor_{-1, -1};
  std::int64_t stoppedRoot_ = -1;
  // The replay moves this on without the lock; a worker that waits for a free slot says so.
  std::atomic<std::int64_t> replayedRoots_{0};
  std::atomic<bool> slotAwaited_{false};
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};
