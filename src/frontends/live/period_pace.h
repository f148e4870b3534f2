// The period pace: the render shown at the speed of a PC of the program's own era, so that its
// blocks are seen being drawn, an interrupt can be aimed and the warning above 400 iterations
// means something. Only the presentation is paced: the program's thread waits before a poll
// for as long as that PC would have taken for the iterations done since the poll before, so
// that time follows the work; the pixels, the polls and their order stay as they are. Input
// the program has not seen yet (a key, a button, the break key, the window closed; not a move
// of the mouse, which would hurry the render) ends a wait at once and is seen by the poll that
// follows; a switch to the full pace ends it too.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

#include "wait/system_wait.h"

enum class Pace { full, period };

class PeriodPace {
 public:
  using Clock = std::chrono::steady_clock;

  // A 486DX at 33 MHz: its built-in FPU takes some 275 cycles for one pass of the iteration in
  // double precision (six multiplications, four additions, a square root, the loads and stores
  // of compiled BASIC). The first picture, 2346788 iterations, takes about 20 s at this rate.
  static constexpr double iterationsPerSecond = 120000;
  // Work shorter than this is added to the next wait rather than waited for on its own.
  static constexpr std::chrono::milliseconds shortestWait{2};

  // The program's thread waits through wait.
  explicit PeriodPace(SystemWait& wait, Pace pace = Pace::full) : pace_(pace), wait_(wait) {}

  // Any thread; only one at a time toggles.
  Pace pace() const { return pace_.load(); }
  void set(Pace pace);
  // Switches to the other pace and returns it.
  Pace toggle();
  // The window's thread: input has come that the program has not seen yet.
  void inputArrived();

  // The program's thread. The moment at which the work done so far is finished at this pace,
  // after the iterations done since the last call; nullopt at the full pace, or when that
  // moment is too near to wait for. After a pause longer than the work (an interrupt, the
  // program waiting for the user) the pace starts afresh from now instead of catching up.
  std::optional<Clock::time_point> dueAfter(std::int64_t iterations, Clock::time_point now);
  // Waits until the moment, unless input has come since the last wait or comes during this
  // one, or the pace goes to full.
  void waitUntil(Clock::time_point moment);

 private:
  void wake();

  std::atomic<Pace> pace_;
  std::atomic<std::uint64_t> arrivals_{0};
  SystemWait& wait_;

  // The program thread's own.
  std::uint64_t seenArrivals_ = 0;
  Clock::time_point due_{};
};
