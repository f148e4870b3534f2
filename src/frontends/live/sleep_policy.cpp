/*
 * Judges from the program's news, input and clock reads whether a poll sleeps, and for how long.
 * The busy mark staysAwake sets lasts until lookBeforeSleep clears it, while lastClockRead_
 * outlives the sleep and decides the limit in longestSleep.
 */
#include "live/sleep_policy.h"

#include <algorithm>
#include <cstdint>
#include <ratio>

void SleepPolicy::clockRead(Clock::time_point now) {
  clockReadSinceSleep_ = true;
  lastClockRead_ = now;
}

bool SleepPolicy::staysAwake(bool news, bool rendering, bool inputWaiting) {
  if (!news && !newsBefore_ && !rendering && !inputWaiting) return false;
  busy_ = true;
  return true;
}

bool SleepPolicy::lookBeforeSleep(Clock::time_point now) {
  // A busy program gets its look without lookDue, so lastLook_ stays as it was.
  const bool look = busy_ || lookDue(clockReadSinceSleep_ ? framePeriod : patientPeriod, now);
  busy_ = clockReadSinceSleep_ = false;
  return look;
}

SleepPolicy::Clock::duration SleepPolicy::longestSleep(
    Clock::time_point now, std::chrono::system_clock::time_point time) const {
  using namespace std::chrono;
  const bool watchingClock = now - lastClockRead_ < seconds(1);
  auto longest =
      duration_cast<microseconds>(watchingClock ? longest_.watchingClock : longest_.otherwise);
  if (watchingClock) {
    using hundredths = duration<std::int64_t, std::centi>;
    // At 12.344 s this gives 12.3505 s, a sleep of 6.5 ms.
    const auto nextStep = floor<hundredths>(time) + hundredths(1) + microseconds(500);
    longest = std::min(longest, duration_cast<microseconds>(nextStep - time));
  }
  return longest;
}

bool SleepPolicy::lookDue(std::chrono::milliseconds period, Clock::time_point now) {
  if (now - lastLook_ < period) return false;
  lastLook_ = now;
  return true;
}
