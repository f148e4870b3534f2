// The window backend driven from its window side, without a window: what the program's polls
// see of the mouse, the keys and the window, and which copies of the screen the window gets.
#include "platform/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/render_running.h"
#include "platform/screen.h"

namespace {

using namespace std::chrono_literals;
using Reading = std::array<int, 3>;  // buttons, x, y

Reading poll() {
  float buttons = 0, x = 0, y = 0;
  mouseStatus(buttons, x, y);
  return {static_cast<int>(buttons), static_cast<int>(x), static_cast<int>(y)};
}

// Runs code as the program with the backend and gives its exit status.
int run(SdlBackend& backend, const std::function<void()>& code) {
  return runSystem(backend, code);
}

// Buttons are bits, 1, 2 and 4, so two held together read as their sum. A move leaves the button
// unused, and the tables put 0 there.
struct WindowInput {
  enum Kind { move, press, release } kind;
  int button, x, y;
};

struct ButtonCase {
  const char* name;
  std::vector<WindowInput> inputs;  // all before the first poll
  std::vector<Reading> polls;
};

void apply(SdlBackend& backend, const WindowInput& in) {
  if (in.kind == WindowInput::move) {
    backend.moveMouse(in.x, in.y);
  } else {
    backend.changeButton(in.button, in.kind == WindowInput::press, in.x, in.y);
  }
}

// All inputs are in before the program starts, so the backend has to hand them out over later
// polls. Each press or release takes a poll of its own, while a move gives way to whatever follows
// it: pressing 1 and 2 and releasing them in the same order reads 1, 3, 2, 0, but three moves read
// only as the last, 639, 479.
TEST(SdlBackendMouse, EveryButtonChangeReachesThePollsInTurn) {
  using enum WindowInput::Kind;
  const ButtonCase cases[] = {
      {"a click between two polls",
       {{press, 1, 10, 20}, {release, 1, 10, 20}},
       {{1, 10, 20}, {0, 10, 20}, {0, 10, 20}}},
      {"each change keeps its own position",
       {{press, 1, 10, 20}, {move, 0, 30, 40}, {release, 1, 50, 60}},
       {{1, 10, 20}, {0, 50, 60}}},
      {"a second button while the first is held",
       {{press, 1, 5, 5}, {press, 2, 5, 5}, {release, 1, 5, 5}, {release, 2, 5, 5}},
       {{1, 5, 5}, {3, 5, 5}, {2, 5, 5}, {0, 5, 5}}},
      {"the middle button", {{press, 4, 0, 0}, {release, 4, 0, 0}}, {{4, 0, 0}, {0, 0, 0}}},
      {"moves alone give the latest position",
       {{move, 0, 1, 1}, {move, 0, 2, 2}, {move, 0, 639, 479}},
       {{0, 639, 479}, {0, 639, 479}}},
      {"a move after a press comes after it",
       {{press, 1, 5, 5}, {move, 0, 9, 9}},
       {{1, 5, 5}, {1, 9, 9}, {1, 9, 9}}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new backend for each case keeps one case's inputs out of the next; with both waits at
    // zero, a poll that finds nothing does not hold up the test.
    SdlBackend backend{{0ms, 0ms}};
    for (const WindowInput& in : c.inputs) apply(backend, in);
    std::vector<Reading> seen;
    run(backend, [&] {
      for (std::size_t i = 0; i < c.polls.size(); ++i) seen.push_back(poll());
    });
    EXPECT_EQ(seen, c.polls);
  }
}

// Twenty-one keys go in, the left arrow and then a to t, and fifteen come out: the arrow and a to
// n. The keys from o on are dropped, and those already waiting are kept.
TEST(SdlBackendKeys, KeysWaitInTheBufferUntilReadAndThe16thIsLost) {
  SdlBackend backend{{0ms, 0ms}};
  const std::string typed = "abcdefghijklmnopqrst";
  backend.typeKey(keyText::left);
  for (char c : typed) backend.typeKey(std::string(1, c));
  std::vector<std::string> read;
  run(backend, [&] {
    // The program is busy for a while: its polls leave the keys where they are.
    for (int i = 0; i < 100; ++i) poll();
    for (std::string key = readKey(); !key.empty(); key = readKey()) read.push_back(key);
  });
  std::vector<std::string> expected{keyText::left};
  for (char c : typed.substr(0, 14)) expected.emplace_back(1, c);
  EXPECT_EQ(read, expected);
}

// The loop has no way out of its own, so run returns only if a poll ends the program. The count
// rises after a poll has returned: 1 means that the first came back and the second did not.
TEST(SdlBackendWindow, ClosingTheWindowEndsTheProgramAtItsNextPoll) {
  SdlBackend backend{{0ms, 0ms}};
  backend.windowClosed();
  int polls = 0;
  const int status = run(backend, [&] {
    for (;;) {
      poll();
      ++polls;
    }
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(polls, 1);
}

// What the program draws in answer to input is posted at its next poll.
void drawAfterInput(SdlBackend& backend, const std::function<void()>& draw) {
  // The move gives the first poll an input to hand over, so the drawing after it counts as an
  // answer and the second poll posts it.
  backend.moveMouse(1, 1);
  poll();
  draw();
  poll();
}

// Five polls lead to a single post, since only one of them finds a changed screen. A failed ASSERT
// leaves only the lambda, so the count is still checked after the run.
TEST(SdlBackendFrames, WhatTheProgramDrawsIsPostedAtItsNextPollOnce) {
  SdlBackend backend{{0ms, 0ms}};
  int posted = 0;
  backend.onFramePosted([&] { ++posted; });
  run(backend, [&] {
    Frame frame;
    poll();
    EXPECT_FALSE(backend.takeFrame(frame)) << "the black screen the window starts with";
    backend.moveMouse(1, 1);
    poll();
    setPixel(3, 4, 12);
    EXPECT_FALSE(backend.takeFrame(frame)) << "not before the poll";
    poll();
    ASSERT_TRUE(backend.takeFrame(frame));
    EXPECT_EQ(frame.pixels[4 * screenWidth + 3], 12);
    EXPECT_FALSE(backend.takeFrame(frame)) << "taken already";
    drawAfterInput(backend, [] {});
    EXPECT_FALSE(backend.takeFrame(frame)) << "the screen is as it was";
  });
  EXPECT_EQ(posted, 1);
}

TEST(SdlBackendFrames, ThePaletteAndThePointerCountAsChanges) {
  SdlBackend backend{{0ms, 0ms}};
  run(backend, [&] {
    Frame frame;
    // The colour number carries blue in units of 65536, so this is blue 50 with no red or green.
    drawAfterInput(backend, [] { setPaletteEntry(5, 50 * 65536); });
    ASSERT_TRUE(backend.takeFrame(frame));
    EXPECT_EQ(frame.palette[5], (PaletteEntry{0, 0, 50}));
    EXPECT_FALSE(frame.pointerVisible);
    drawAfterInput(backend, [] { mouseShow(); });
    ASSERT_TRUE(backend.takeFrame(frame));
    EXPECT_TRUE(frame.pointerVisible);
    drawAfterInput(backend, [] { mouseHide(); });
    ASSERT_TRUE(backend.takeFrame(frame));
    EXPECT_FALSE(frame.pointerVisible);
  });
}

// Colour 10 is drawn after the post but before the frame is taken; reading 9 shows that the frame
// does not follow the live screen.
TEST(SdlBackendFrames, TheCopyIsTheScreenAsItWasAtThePoll) {
  SdlBackend backend{{0ms, 0ms}};
  run(backend, [&] {
    drawAfterInput(backend, [] { setPixel(0, 0, 9); });
    setPixel(0, 0, 10);
    Frame frame;
    ASSERT_TRUE(backend.takeFrame(frame));
    EXPECT_EQ(frame.pixels[0], 9);
  });
}

TEST(SdlBackendFrames, AProgramThatWatchesTheClockIsLookedAtWithoutInput) {
  SdlBackend backend{{0ms, 0ms}};
  run(backend, [&] {
    poll();
    setPixel(0, 0, 9);
    // The value is dropped: reading the clock between the polls is what makes the second one look
    // at the screen, as no input arrives here.
    clockSeconds();
    poll();
    Frame frame;
    ASSERT_TRUE(backend.takeFrame(frame)) << "its first look";
    EXPECT_EQ(frame.pixels[0], 9);
  });
}

TEST(SdlBackendFrames, ABusyProgramPostsItsScreenToo) {
  SdlBackend backend{{0ms, 0ms}};
  run(backend, [&] {
    setPixel(0, 0, 9);
    const RenderRunning running;
    poll();
    Frame frame;
    ASSERT_TRUE(backend.takeFrame(frame)) << "the first look of a render";
    EXPECT_EQ(frame.pixels[0], 9);
  });
}

// With an idle wait far longer than any test, a poll that returned has been woken, not timed
// out.
constexpr auto forever = std::chrono::hours(1);

struct WakeCase {
  const char* name;
  std::function<void(SdlBackend&)> windowSide;
  std::function<void(const Reading&)> check;  // on the program's side, given what the poll read
};

TEST(SdlBackendIdleWait, APollThatFindsNothingSleepsUntilTheWindowHasNews) {
  const WakeCase cases[] = {
      {"a move", [](SdlBackend& b) { b.moveMouse(7, 8); },
       [](const Reading& read) {
         EXPECT_EQ(read, (Reading{0, 7, 8}));
       }},
      {"a key", [](SdlBackend& b) { b.typeKey("x"); },
       [](const Reading&) { EXPECT_EQ(readKey(), "x"); }},
  };
  for (const WakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SdlBackend backend{{forever, forever}};
    run(backend, [&] {
      // The thread has to start before the poll, which may block the program's side. Either order
      // passes: input that comes first is found by the poll, and input that comes later wakes it.
      std::thread window([&] { c.windowSide(backend); });
      const Reading read = poll();
      window.join();
      c.check(read);
    });
  }
}

TEST(SdlBackendIdleWait, ClosingTheWindowWakesASleepingPoll) {
  SdlBackend backend{{forever, forever}};
  // Declared outside the program's code because the last poll never returns there: a join after
  // the loop would not be reached, and destroying a std::thread that is still joinable terminates
  // the process.
  std::thread window;
  const int status = run(backend, [&] {
    window = std::thread([&] { backend.windowClosed(); });
    for (;;) poll();
  });
  window.join();
  EXPECT_EQ(status, 0);
}

// With waits of an hour, one sleep among the thousand polls would hang the test.
TEST(SdlBackendIdleWait, APollDuringARenderNeverSleeps) {
  SdlBackend backend{{forever, forever}};
  run(backend, [&] {
    const RenderRunning running;
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(poll(), (Reading{0, 0, 0}));
  });
}

TEST(SdlBackendIdleWait, APaletteChangeWaitsUntilTheWindowHasShownTheLastFrame) {
  SdlBackend backend{{forever, forever}};
  run(backend, [&] {
    Frame frame;
    setPaletteEntry(1, 63);
    poll();
    ASSERT_TRUE(backend.takeFrame(frame)) << "nothing shown is waited for at the start";
    setPaletteEntry(1, 62);
    // The first frame has been taken but not reported as shown, so the second poll may sleep until
    // this call lets it go on.
    std::thread window([&] { backend.frameShown(); });
    poll();
    window.join();
    ASSERT_TRUE(backend.takeFrame(frame));
    EXPECT_EQ(frame.palette[1], (PaletteEntry{62, 0, 0}));
  });
}

}  // namespace
