// The live backend's sleep policy alone: which polls stay awake, when the screen is looked at,
// and how long a sleep may last.
#include "live/sleep_policy.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Clock = SleepPolicy::Clock;

const Clock::time_point start = Clock::now();
const IdleWaits waits{10ms, 100ms};

TEST(SleepPolicy, APollStaysAwakeWithNewsAfterNewsWithInputWaitingAndInARender) {
  struct Case {
    bool newsBefore, news, rendering, inputWaiting, awake;
  };
  const Case cases[] = {
      {false, false, false, false, false}, {false, true, false, false, true},
      {true, false, false, false, true},   {false, false, true, false, true},
      {false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.newsBefore << c.news << c.rendering << c.inputWaiting);
    SleepPolicy policy(waits);
    policy.polled(c.newsBefore);
    EXPECT_EQ(policy.staysAwake(c.news, c.rendering, c.inputWaiting), c.awake);
  }
}

TEST(SleepPolicy, AwakeTheScreenIsLookedAtOnceAFrame) {
  SleepPolicy policy(waits);
  EXPECT_TRUE(policy.frameDue(start));
  EXPECT_FALSE(policy.frameDue(start + SleepPolicy::framePeriod - 1ms));
  EXPECT_TRUE(policy.frameDue(start + SleepPolicy::framePeriod));
}

// After being busy the screen is looked at before the first sleep; then, idle, once in a
// patient period, or once a frame while the program reads the clock.
TEST(SleepPolicy, BeforeASleepTheScreenIsLookedAtAfterWorkOrWhenItsPeriodHasPassed) {
  SleepPolicy policy(waits);
  EXPECT_TRUE(policy.frameDue(start));
  EXPECT_TRUE(policy.lookBeforeSleep(start + 1ms)) << "busy from the start";
  EXPECT_FALSE(policy.lookBeforeSleep(start + 2ms)) << "idle since";
  EXPECT_FALSE(policy.lookBeforeSleep(start + SleepPolicy::patientPeriod - 1ms));
  EXPECT_TRUE(policy.lookBeforeSleep(start + SleepPolicy::patientPeriod));
  const Clock::time_point later = start + SleepPolicy::patientPeriod;
  policy.clockRead(later + 1ms);
  EXPECT_TRUE(policy.lookBeforeSleep(later + SleepPolicy::framePeriod)) << "watching the clock";
  EXPECT_FALSE(policy.lookBeforeSleep(later + 2 * SleepPolicy::framePeriod))
      << "no clock read since the last sleep";
  policy.busy();
  EXPECT_TRUE(policy.lookBeforeSleep(later + 2 * SleepPolicy::framePeriod + 1ms)) << "busy again";
  policy.polled(true);
  policy.staysAwake(false, false, false);
  EXPECT_TRUE(policy.lookBeforeSleep(later + 2 * SleepPolicy::framePeriod + 2ms))
      << "a poll that stayed awake";
}

// Reading the clock within the last second makes a sleep short, and ends it just after the
// clock's next hundredth.
TEST(SleepPolicy, ASleepLastsLongestWhileTheProgramDoesNotWatchTheClock) {
  using std::chrono::system_clock;
  const system_clock::time_point time = system_clock::time_point{} + 1'000'003ms + 200us;
  SleepPolicy policy(waits);
  EXPECT_EQ(policy.longestSleep(start, time), Clock::duration(100ms)) << "never read";
  policy.clockRead(start);
  EXPECT_EQ(policy.longestSleep(start + 999ms, time), Clock::duration(7ms + 300us))
      << "up to 1000.010 s and half a millisecond";
  EXPECT_EQ(policy.longestSleep(start + 1s, time), Clock::duration(100ms)) << "a second ago";
  SleepPolicy watching(IdleWaits{2ms, 100ms});
  watching.clockRead(start);
  EXPECT_EQ(watching.longestSleep(start, time), Clock::duration(2ms)) << "the shorter of the two";
}

}  // namespace
