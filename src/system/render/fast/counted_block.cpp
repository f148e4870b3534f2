/*
 * Turns iteration counts into colours through two tables filled once per render, which judge then
 * only looks up.
 */
#include "render/fast/counted_block.h"

#include "render/reference/evaluate_point.h"
#include "services/screen.h"

void CountColours::prepare(std::int16_t stopCount) {
  // A count can equal stopCount, hence the extra entry: a stopCount of 100 needs 101, for 0 to
  // 100.
  colours_.resize(static_cast<std::size_t>(stopCount) + 1);
  bytes_.resize(colours_.size());
  for (std::size_t n = 0; n < colours_.size(); ++n) {
    colours_[n] = colourOfCount(static_cast<std::int16_t>(n));
    bytes_[n] = static_cast<std::uint8_t>(lowByte(colours_[n]));
  }
}

Perimeter CountColours::judge(const std::int16_t* counts, std::size_t size, std::uint8_t* place,
                              std::int64_t& iterations) const {
  Perimeter p;
  for (std::size_t k = 0; k < size; ++k) {
    p.add(of(counts[k]));
    place[k] = byteOf(counts[k]);
    iterations += counts[k];
  }
  return p;
}
