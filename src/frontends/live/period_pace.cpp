/*
 * Turns iterations into a moment to wait for and ends that wait early on input or a switch to full
 * pace.
 */
#include "live/period_pace.h"

#include <algorithm>

void PeriodPace::set(Pace pace) {
  pace_.store(pace);
  wake();
}

Pace PeriodPace::toggle() {
  const Pace next = pace() == Pace::full ? Pace::period : Pace::full;
  set(next);
  return next;
}

void PeriodPace::inputArrived() {
  // Counted before the wake, so the woken wait finds its condition true.
  arrivals_.fetch_add(1);
  wake();
}

void PeriodPace::wake() {
  wait_.wake();
}

std::optional<PeriodPace::Clock::time_point> PeriodPace::dueAfter(std::int64_t iterations,
                                                                  Clock::time_point now) {
  due_ = std::max(due_, now);
  if (pace_.load() == Pace::full) return std::nullopt;
  const std::chrono::duration<double> work(static_cast<double>(iterations) / iterationsPerSecond);
  due_ += std::chrono::duration_cast<Clock::duration>(work);
  // 120 iterations add 1 ms, too short to wait for, but due_ keeps whatever has not passed by the
  // next call.
  if (due_ - now < shortestWait) return std::nullopt;
  return due_;
}

// In a page without threads the wait gives the browser its turn, which brings the input.
void PeriodPace::waitUntil(Clock::time_point moment) {
  // Compares with the count at the last wait's end, so input that came between waits ends this one
  // too.
  wait_.waitUntil(moment,
                  [&] { return arrivals_.load() != seenArrivals_ || pace_.load() == Pace::full; });
  seenArrivals_ = arrivals_.load();
}
