// What the walk takes of a counted block, whoever counted it (the workers, or the walk's own
// thread), and the colours of a render's counts from which it is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/reference/block_walk.h"

// What the counting hands over of a block: the low 8 bits of each evaluated pixel's colour,
// all the screen takes of it, the judgement of the plain colours, and the sum of the pixels'
// iteration counts, the work the reference would have done for them. The walk knows the
// pixels' places from the block, so one byte a pixel is all it needs.
struct CountedBlock {
  const std::uint8_t* colours = nullptr;
  std::size_t size = 0;
  Perimeter perimeter;
  std::int64_t iterations = 0;
};

// The colours of one render's iteration counts, worked out once per render: each count's plain
// colour, and its low 8 bits as the screen takes them.
class CountColours {
 public:
  // For the counts 0 to stopCount, by the colour factor of viewParameters.
  void prepare(std::int16_t stopCount);

  float of(std::int16_t count) const { return colours_[count]; }
  std::uint8_t byteOf(std::int16_t count) const { return bytes_[count]; }
  // Writes the colour bytes of a block's counts to place, adds the counts to iterations and
  // gives the judgement of the block's plain colours.
  Perimeter judge(const std::int16_t* counts, std::size_t size, std::uint8_t* place,
                  std::int64_t& iterations) const;

 private:
  std::vector<float> colours_;
  std::vector<std::uint8_t> bytes_;
};
