#include "render/fast/ahead_workers.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cstring>

#include "render/fast/engine_cores.h"

namespace {

// Blocks of this size and above are tasks of their own, so that idle workers can share a root
// block; a task of this size counts the rest of its tree itself, level by level.
constexpr float smallestTaskSize = 22;

std::size_t pixelsOf(const Block& b) {
  std::size_t n = 0;
  forEachEvaluatedPixel(b.x, b.y, b.size, [&](float, float) { ++n; });
  return n;
}

// Beyond two cores one is left to the thread that replays, so that it never waits for a core.
int workerCount() {
  const int cores = fastEngineCores();
  return cores > 2 ? cores - 1 : cores;
}

// Worker i keeps to the (i + 2)-th core the process may run on, the first one left to the
// replay. Left to the scheduler, workers woken together after an idle spell were seen sharing
// cores with each other and with the replay for tens of milliseconds, which doubled the time
// of a render. Where the process has fewer cores than that, the scheduler places them.
// A browser's threads have no cores to keep to, nor names.
void keepToOwnCore([[maybe_unused]] int worker) {
#ifdef __linux__
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  int place = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    if (place++ < worker + 1) continue;
    cpu_set_t own;
    CPU_ZERO(&own);
    CPU_SET(cpu, &own);
    pthread_setaffinity_np(pthread_self(), sizeof own, &own);
    return;
  }
#endif
}

void nameThread() {
#ifdef __linux__
  pthread_setname_np(pthread_self(), "render worker");
#endif
}

// Every count the workers make depends on these, and on the corner of the first root block.
bool sameCounts(const ViewParameters& a, const ViewParameters& b) {
  const auto same = [](auto x, auto y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  return same(a.planeXMin, b.planeXMin) && same(a.planeYMin, b.planeYMin) &&
         same(a.scaleX, b.scaleX) && same(a.scaleY, b.scaleY) && same(a.screenX1, b.screenX1) &&
         same(a.screenY1, b.screenY1) && same(a.screenX2, b.screenX2) &&
         same(a.screenY2, b.screenY2) && same(a.escapeRadius, b.escapeRadius) &&
         same(a.iterationLimit, b.iterationLimit) && same(a.colourFactor, b.colourFactor);
}

}  // namespace

Workers& Workers::instance() {
  static Workers workers;
  return workers;
}

Workers::~Workers() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

std::int64_t Workers::begin(const ViewParameters& v, RenderCursor from) {
  const std::lock_guard lock(mutex_);
  if (threads_.empty()) {
    const int count = workerCount();
    for (int i = 0; i < 2 * count + 4; ++i) slots_.push_back(std::make_unique<RootSlot>());
    busy_ = count;  // each counts itself out when it first asks for a task
    for (int i = 0; i < count; ++i) threads_.emplace_back([this, i] { work(i); });
  }
  tasks_ = {};
  view_ = v;
  rule_ = escapeRuleOf(v);
  colours_.prepare(rule_.stopCount);
  nextCorner_ = from;
  rootsLeft_ = true;
  nextRoot_ = firstRoot(v, from);
  replayedRoots_ = nextRoot_;
  rendering_ = true;
  wake_.notify_all();
  return nextRoot_;
}

// A resume of the last render numbers its roots as that render did, so that the roots it
// completed are taken as they are; any other render takes numbers no render has used.
std::int64_t Workers::firstRoot(const ViewParameters& v, RenderCursor from) {
  const bool resume = stoppedRoot_ >= 0 && sameCounts(v, stoppedView_) &&
                      from.x == stoppedCursor_.x && from.y == stoppedCursor_.y;
  for (auto& slot : slots_) slot->forgetTasks();
  if (!resume) {
    for (auto& slot : slots_) slot->forgetOverflow();
    return unusedRoot_;
  }
  // The roots begun lie within one turn of the slots.
  for (std::int64_t r = stoppedRoot_; r < unusedRoot_; ++r) slotOf(r).keepOnlyIfComplete(r);
  return stoppedRoot_;
}

void Workers::end(std::int64_t stoppedAt, RenderCursor cursor) {
  std::unique_lock lock(mutex_);
  rendering_ = false;
  stop_ = true;
  idle_.wait(lock, [this] { return busy_ == 0; });
  stop_ = false;
  unusedRoot_ = std::max(unusedRoot_, nextRoot_);
  stoppedView_ = view_;
  stoppedCursor_ = cursor;
  stoppedRoot_ = stoppedAt;
}

void Workers::replayed(std::int64_t root) {
  replayedRoots_.store(root + 1);
  if (!slotAwaited_.load()) return;
  {
    const std::lock_guard lock(mutex_);
    slotAwaited_.store(false);
  }
  wake_.notify_all();
}

void Workers::work(int index) {
  nameThread();
  keepToOwnCore(index);
  Batch batch;
  BlockTask task;
  while (take(task)) run(task, batch);
}

// Blocks of the roots already begun come first; a new root only while a slot is free for it.
// false when the program ends.
bool Workers::take(BlockTask& task) {
  std::unique_lock lock(mutex_);
  if (--busy_ == 0 && !rendering_) idle_.notify_all();
  for (;;) {
    if (quit_) return false;
    if (rendering_ && !tasks_.empty()) {
      task = tasks_.top();
      tasks_.pop();
      ++busy_;
      return true;
    }
    if (rendering_ && rootsLeft_) {
      if (slotFree()) {
        const std::int64_t root = nextRoot_++;
        if (!slotOf(root).completeFor(root))
          push(root, 0, 0, Block{nextCorner_.x, nextCorner_.y, rootBlockSize, 0});
        rootsLeft_ = advanceCursor(nextCorner_, view_);
        continue;
      }
      // Raised before a last look at the replay's progress: the replay either sees the flag
      // or has moved on before that look.
      slotAwaited_.store(true);
      if (slotFree()) continue;
    }
    wake_.wait(lock);
  }
}

// Under the lock. The blocks of 94 and 46 pixels a side come in parts of some 90 pixels.
void Workers::push(std::int64_t root, int order, int depth, const Block& block) {
  const std::size_t pixels = pixelsOf(block);
  int parts = 1;
  if (RootSlot::fitsRoom(block.number, pixels) && block.size >= 46)
    parts = block.size == rootBlockSize ? 4 : 2;
  RootSlot& slot = slotOf(root);
  slot.partsLeft(block.number).store(parts, std::memory_order_relaxed);
  for (int part = 0; part < parts; ++part) {
    slot.taskAdded();
    tasks_.push({root, order, depth, block, part, parts, pixels});
  }
}

// A task may count itself out after the replay has left its root and the slot has taken the
// next: the two roots' counts then end together, and at worst the later root is not marked
// complete. A root is never marked complete before all its blocks are published.
void Workers::run(const BlockTask& task, Batch& batch) {
  if (finish(task, batch)) slotOf(task.root).taskDone(task.root);
}

// false when stopped.
bool Workers::finish(const BlockTask& task, Batch& batch) {
  if (task.parts > 1) {
    const PartCounted part = countPart(task, batch);
    if (part != PartCounted::block) return part == PartCounted::part;
  } else if (!count(task.root, {&task.block, 1}, batch)) {
    return false;
  }
  if (!batch.splits[0]) return true;
  if (task.block.size <= smallestTaskSize) return countLevels(task.root, task.block, batch);
  const int depth = task.depth + 1;
  int order = task.order + 1;
  {
    const std::lock_guard lock(mutex_);
    forEachChild(task.block, [&](const Block& child) {
      push(task.root, order, depth, child);
      order += blocksUnder[depth];
    });
  }
  wake_.notify_all();
  return true;
}

// The tree under a block that splits, one level in each batch.
bool Workers::countLevels(std::int64_t root, const Block& parent, Batch& batch) {
  batch.level.clear();
  forEachChild(parent, [&](const Block& c) { batch.level.push_back(c); });
  while (!batch.level.empty()) {
    if (!count(root, batch.level, batch)) return false;
    batch.nextLevel.clear();
    for (std::size_t i = 0; i < batch.level.size(); ++i)
      if (batch.splits[i])
        forEachChild(batch.level[i], [&](const Block& c) { batch.nextLevel.push_back(c); });
    std::swap(batch.level, batch.nextLevel);
  }
  return true;
}

// Counts the blocks' pixels in one batch, publishes each block's counts and notes in
// batch.splits which blocks split. Nothing of the slot is touched after the last publication:
// once the replay has all blocks of a root, another root may take the slot.
bool Workers::count(std::int64_t root, std::span<const Block> blocks, Batch& batch) {
  batch.points.clear();
  batch.ends.clear();
  for (const Block& b : blocks) {
    forEachEvaluatedPixel(b.x, b.y, b.size, [&](float x, float y) {
      batch.points.push_back(pixelToPlane(view_, x, y));
    });
    batch.ends.push_back(batch.points.size());
  }
  batch.counts.resize(batch.points.size());
  if (!counter_(batch.points.data(), batch.counts.data(), batch.points.size(), rule_, stop_))
    return false;
  batch.splits.assign(blocks.size(), false);
  RootSlot& slot = slotOf(root);
  std::size_t begin = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const std::size_t size = batch.ends[i] - begin;
    std::uint8_t* place = slot.roomOf(blocks[i].number, size);
    std::int64_t iterations = 0;
    const Perimeter p = colours_.judge(batch.counts.data() + begin, size, place, iterations);
    batch.splits[i] = p.splits(blocks[i].size);
    slot.publish(root, blocks[i].number, place, size, p, iterations);
    begin = batch.ends[i];
  }
  return true;
}

// Counts one part of a block's pixels straight into its rooms. The part that completes the
// block judges it, publishes it and notes in batch.splits whether it splits.
Workers::PartCounted Workers::countPart(const BlockTask& task, Batch& batch) {
  const std::size_t begin = task.pixels * task.part / task.parts;
  const std::size_t end = task.pixels * (task.part + 1) / task.parts;
  batch.points.clear();
  std::size_t index = 0;
  forEachEvaluatedPixel(task.block.x, task.block.y, task.block.size, [&](float x, float y) {
    if (index >= begin && index < end) batch.points.push_back(pixelToPlane(view_, x, y));
    ++index;
  });
  RootSlot& slot = slotOf(task.root);
  const int number = task.block.number;
  std::int16_t* counts = slot.partCountsOf(number);
  if (!counter_(batch.points.data(), counts + begin, batch.points.size(), rule_, stop_))
    return PartCounted::stopped;
  std::uint8_t* place = slot.roomOf(number, task.pixels);
  for (std::size_t k = begin; k < end; ++k) place[k] = colours_.byteOf(counts[k]);
  if (slot.partsLeft(number).fetch_sub(1, std::memory_order_acq_rel) != 1) return PartCounted::part;
  Perimeter p;
  std::int64_t iterations = 0;
  for (std::size_t k = 0; k < task.pixels; ++k) {
    p.add(colours_.of(counts[k]));
    iterations += counts[k];
  }
  batch.splits.assign(1, p.splits(task.block.size));
  slot.publish(task.root, number, place, task.pixels, p, iterations);
  return PartCounted::block;
}
