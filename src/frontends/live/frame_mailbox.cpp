#include "live/frame_mailbox.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Whether two runs of bytes are equal, compared a word at a time. The library's comparison
// goes byte by byte in WebAssembly, where a whole screen took 0.3 ms, at every look of a
// program that watches the clock: 2 % of a core for a blinking cursor.
bool sameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  constexpr std::size_t word = sizeof(std::uint64_t), block = 8 * word;
  std::size_t i = 0;
  for (; i + block <= n; i += block) {
    std::uint64_t difference = 0;
    for (std::size_t k = i; k < i + block; k += word) {
      std::uint64_t x, y;
      std::memcpy(&x, a + k, word);
      std::memcpy(&y, b + k, word);
      difference |= x ^ y;
    }
    if (difference != 0) return false;
  }
  return std::equal(a + i, a + n, b + i);
}

}  // namespace

// The pointer's position counts only while it is played: the window draws its own mouse's.
bool FrameMailbox::changed(const Screen& screen, const FrameOverlay& overlay) const {
  const bool pointerMoved = overlay.pointerPlayed && (overlay.pointerX != last_.pointerX ||
                                                      overlay.pointerY != last_.pointerY);
  return overlay.pointerVisible != last_.pointerVisible ||
         overlay.pointerPlayed != last_.pointerPlayed || overlay.playing != last_.playing ||
         pointerMoved || screen.palette != last_.palette ||
         !sameBytes(screen.pixels.data(), last_.pixels.data(), screen.pixels.size());
}

bool FrameMailbox::post(const Screen& screen, const FrameOverlay& overlay) {
  if (!changed(screen, overlay)) return false;
  std::copy(screen.pixels.begin(), screen.pixels.end(), last_.pixels.begin());
  last_.palette = screen.palette;
  static_cast<FrameOverlay&>(last_) = overlay;
  shown_.store(false);
  {
    const std::lock_guard lock(mutex_);
    waiting_.pixels = last_.pixels;
    waiting_.palette = last_.palette;
    static_cast<FrameOverlay&>(waiting_) = overlay;
    pending_ = true;
  }
  if (posted_) posted_();
  return true;
}

bool FrameMailbox::take(Frame& frame) {
  const std::lock_guard lock(mutex_);
  if (!pending_) return false;
  std::swap(frame, waiting_);
  pending_ = false;
  return true;
}
