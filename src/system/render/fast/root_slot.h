// The storage of one root block's counted blocks, handed from the workers to the replay block by
// block.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "render/fast/counted_block.h"
#include "render/fast/wait_for_change.h"
#include "render/reference/block_walk.h"

// Per depth of the tree (sizes 94, 46, 22, 10, 4, 1): the number of blocks under a block, the
// number of the first block, and the room for the counts of one block. A block has 4s - 4
// pixels; the room is larger for windows between pixels, where a run along an edge can come
// out a step longer; a block that needs still more goes to the slot's overflow.
constexpr std::array<int, 6> blocksUnder = {1365, 341, 85, 21, 5, 1};
constexpr std::array<int, 6> firstBlockOfDepth = {0, 1, 5, 21, 85, 341};
constexpr std::array<int, 6> blockRoom = {384, 192, 96, 48, 24, 8};
// Where each depth's room begins; the last entry is the size of the whole storage.
constexpr std::array<int, 7> roomStart = [] {
  std::array<int, 7> start{};
  for (int d = 0; d < 6; ++d) start[d + 1] = start[d] + blockRoom[d] * (1 << (2 * d));
  return start;
}();

inline int depthOf(int block) {
  int d = 5;
  while (block < firstBlockOfDepth[d]) --d;
  return d;
}

// The blocks of one root block, published block by block.
class RootSlot {
 public:
  RootSlot() {
    for (auto& ready : readyFor_) ready.store(-1, std::memory_order_relaxed);
  }

  // Where the block's pixels go: the block's room, or for a block too large for it a place of
  // its own.
  std::uint8_t* roomOf(int block, std::size_t size) {
    if (fitsRoom(block, size)) return storage_.data() + roomOffset(block);
    const std::lock_guard lock(overflowMutex_);
    return overflow_.emplace_back(size).data();
  }
  // The counts of a block counted in parts, for the part that completes it to judge the
  // block: those of the two top depths.
  std::int16_t* partCountsOf(int block) { return partCounts_.data() + roomOffset(block); }
  static bool fitsRoom(int block, std::size_t size) {
    return size <= static_cast<std::size_t>(blockRoom[depthOf(block)]);
  }
  // The parts of the block not yet counted.
  std::atomic<int>& partsLeft(int block) { return partsLeft_[block]; }

  // The root's tasks not yet done; the one that finishes the last marks the root complete.
  void taskAdded() { tasksLeft_.fetch_add(1, std::memory_order_relaxed); }
  void taskDone(std::int64_t root) {
    if (tasksLeft_.fetch_sub(1, std::memory_order_acq_rel) == 1)
      completeFor_.store(root, std::memory_order_release);
  }
  bool completeFor(std::int64_t root) const {
    return completeFor_.load(std::memory_order_acquire) == root;
  }
  // Only while no worker is busy, at the start of a render: the tasks a stopped render left
  // are forgotten, and the storage of large blocks of roots that will not be replayed again.
  void forgetTasks() { tasksLeft_.store(0, std::memory_order_relaxed); }
  void forgetOverflow() { overflow_.clear(); }
  // A resume keeps a root its render completed; any other is counted afresh.
  void keepOnlyIfComplete(std::int64_t root) {
    if (completeFor(root)) return;
    forgetOverflow();
    for (auto& ready : readyFor_) ready.store(-1, std::memory_order_relaxed);
  }

  // Tells the replay the block's pixels are there.
  void publish(std::int64_t root, int block, const std::uint8_t* colours, std::size_t size,
               Perimeter p, std::int64_t iterations) {
    blocks_[block] = {colours, size, p, iterations};
    readyFor_[block].store(root, std::memory_order_release);
    wakeWaiters(readyFor_[block]);
  }

  const CountedBlock& await(std::int64_t root, int block) const {
    const auto& ready = readyFor_[block];
    for (std::int64_t seen = ready.load(std::memory_order_acquire); seen != root;
         seen = ready.load(std::memory_order_acquire))
      waitForChange(ready, seen);
    return blocks_[block];
  }

 private:
  static int roomOffset(int block) {
    const int d = depthOf(block);
    return roomStart[d] + (block - firstBlockOfDepth[d]) * blockRoom[d];
  }

  std::array<std::uint8_t, roomStart[6]> storage_;
  std::array<std::int16_t, roomStart[2]> partCounts_;
  std::array<std::atomic<int>, blocksPerRoot> partsLeft_;
  std::atomic<int> tasksLeft_{0};
  std::atomic<std::int64_t> completeFor_{-1};
  std::array<CountedBlock, blocksPerRoot> blocks_;
  // The root whose block a place holds: the replay waits until it names its root.
  std::array<std::atomic<std::int64_t>, blocksPerRoot> readyFor_;
  std::mutex overflowMutex_;
  std::deque<std::vector<std::uint8_t>> overflow_;
};
