// The fast engine on one core: the walk's own thread counts the blocks as the walk comes to
// them, with the vector counter, in batches of the blocks the walk needs next.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/fast/counted_block.h"
#include "render/fast/escape_count.h"
#include "render/reference/block_walk.h"
#include "state/view_parameters.h"

// When the walk comes to a block not yet counted, it is counted with its later siblings, which
// the walk comes to next, and then level by level with the children of those that split,
// which it comes to before the blocks after them: nothing counted is left unused unless the
// render is interrupted. A batch stops at a root block's perimeter, the most the reference
// evaluates between two polls, so that the polls come as often as they do there.
class OneThreadCounts {
 public:
  // For a render of the parameters from the root block at the cursor.
  void begin(const ViewParameters& v);
  // The block's pixels, counted now if they are not yet.
  const CountedBlock& of(const Block& b);
  // The walk is done with its root block: the next one starts afresh.
  void rootDone();

 private:
  void countFrom(const Block& b);
  std::size_t countLevel(std::size_t room);

  ViewParameters view_;
  EscapeRule rule_{};
  const EscapeCounter counter_ = fastestEscapeCounter();
  CountColours colours_;

  // The root block's blocks counted so far: where, their colours in storage_ and what the
  // walk takes of them.
  std::array<bool, blocksPerRoot> counted_{};
  std::array<Block, blocksPerRoot> blocks_{};
  std::array<std::size_t, blocksPerRoot> offsets_{};
  std::array<CountedBlock, blocksPerRoot> results_{};
  std::vector<std::uint8_t> storage_;

  // One batch: the blocks of a level, their points, counts and ends, and the next level.
  std::vector<Block> level_, nextLevel_;
  std::vector<PlanePoint> points_;
  std::vector<std::int16_t> counts_;
  std::vector<std::size_t> ends_;
};
