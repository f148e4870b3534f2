// The period pace: how long the render's work takes, and what ends a wait.
#include "live/period_pace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "live/live_backend.h"
#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/render_running.h"
#include "services/render_work.h"
#include "services/run_system.h"
#include "wait/system_wait.h"

namespace {

using Clock = PeriodPace::Clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

const Clock::time_point start = Clock::now();

TEST(PeriodPace, AtTheFullPaceNothingWaits) {
  SystemWait wait;
  PeriodPace pace(wait);
  EXPECT_EQ(pace.pace(), Pace::full);
  EXPECT_EQ(pace.dueAfter(10'000'000, start), std::nullopt);
}

TEST(PeriodPace, TheFirstPictureTakesAboutTwentySeconds) {
  SystemWait wait;
  PeriodPace pace(wait, Pace::period);
  const auto due = pace.dueAfter(2346788, start);
  ASSERT_TRUE(due);
  EXPECT_NEAR(std::chrono::duration<double>(*due - start).count(), 20, 0.5);
}

// The moment the work is done moves on by the work, however long the program itself took for
// it, until the program falls behind: then the pace starts afresh instead of catching up.
TEST(PeriodPace, TimeFollowsTheWork) {
  SystemWait wait;
  PeriodPace pace(wait, Pace::period);
  const double rate = PeriodPace::iterationsPerSecond;
  EXPECT_EQ(pace.dueAfter(static_cast<std::int64_t>(rate), start), start + seconds(1));
  EXPECT_EQ(pace.dueAfter(static_cast<std::int64_t>(rate / 2), start + milliseconds(200)),
            start + milliseconds(1500));
  EXPECT_EQ(pace.dueAfter(static_cast<std::int64_t>(rate), start + seconds(10)),
            start + seconds(11));
  // Work too short to wait for on its own is carried into the next wait.
  const auto shortWork = static_cast<std::int64_t>(rate / 1000);  // 1 ms
  EXPECT_EQ(pace.dueAfter(shortWork, start + seconds(20)), std::nullopt);
  EXPECT_EQ(pace.dueAfter(2 * shortWork, start + seconds(20)),
            start + seconds(20) + milliseconds(3));
}

TEST(PeriodPace, TheKeySwitchesBetweenThePaces) {
  SystemWait wait;
  PeriodPace pace(wait);
  EXPECT_EQ(pace.toggle(), Pace::period);
  EXPECT_EQ(pace.pace(), Pace::period);
  EXPECT_EQ(pace.toggle(), Pace::full);
  EXPECT_EQ(pace.dueAfter(10'000'000, start), std::nullopt);
}

// Longer than any of these waits takes when something ends it, and short beside the tests'
// time limit: a wait that lasts as long was not ended.
constexpr auto waitLimit = seconds(10);

TEST(PeriodPace, InputEndsAWaitAtOnce) {
  SystemWait wait;
  PeriodPace pace(wait, Pace::period);
  std::thread window([&] {
    std::this_thread::sleep_for(milliseconds(20));
    pace.inputArrived();
  });
  const Clock::time_point limit = Clock::now() + waitLimit;
  pace.waitUntil(limit);
  EXPECT_LT(Clock::now(), limit) << "the input did not end the wait";
  window.join();
}

TEST(PeriodPace, InputBeforeAWaitEndsItAndIsThenSeen) {
  SystemWait wait;
  PeriodPace pace(wait, Pace::period);
  pace.inputArrived();
  const Clock::time_point limit = Clock::now() + waitLimit;
  pace.waitUntil(limit);
  EXPECT_LT(Clock::now(), limit) << "the input before the wait did not end it";
  // The next wait is not ended by the same input again.
  const Clock::time_point moment = Clock::now() + milliseconds(20);
  pace.waitUntil(moment);
  EXPECT_GE(Clock::now(), moment);
}

TEST(PeriodPace, SwitchingToTheFullPaceEndsAWait) {
  SystemWait wait;
  PeriodPace pace(wait, Pace::period);
  std::thread window([&] {
    std::this_thread::sleep_for(milliseconds(20));
    pace.toggle();
  });
  const Clock::time_point limit = Clock::now() + waitLimit;
  pace.waitUntil(limit);
  EXPECT_LT(Clock::now(), limit) << "switching to the full pace did not end the wait";
  window.join();
  EXPECT_EQ(pace.pace(), Pace::full);
}

// In the window's backend: the render's work since the last poll is waited for before the next
// poll, a key typed during the wait ends it, and that poll's program sees the key.
TEST(PeriodPace, AKeyEndsTheRendersWaitAndIsSeenAtOnce) {
  SystemWait wait;
  LiveBackend backend(wait);
  backend.pace().set(Pace::period);
  std::string key;
  std::thread window([&] {
    std::this_thread::sleep_for(milliseconds(20));
    backend.typeKey("k");
  });
  const Clock::time_point began = Clock::now();
  runSystem(backend, [&] {
    const RenderRunning running;
    RenderWork::take();
    const auto work = std::chrono::duration<double>(waitLimit).count();
    RenderWork::add(static_cast<std::int64_t>(PeriodPace::iterationsPerSecond * work));
    float buttons, x, y;
    mouseStatus(buttons, x, y);
    key = readKey();
  });
  EXPECT_LT(Clock::now() - began, waitLimit) << "the key did not end the render's wait";
  window.join();
  EXPECT_EQ(key, "k");
}

}  // namespace
