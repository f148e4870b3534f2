// The window backend driven from its window side, without a window: what the program's polls
// see of the mouse, the keys and the window, and which copies of the screen the window gets.
#include "live/live_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "script/script.h"
#include "script/script_file.h"
#include "services/clock.h"
#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/render_running.h"
#include "services/run_system.h"
#include "services/screen.h"
#include "support/mouse_reading.h"
#include "wait/system_wait.h"
#include "window/key_map.h"

namespace {

using namespace std::chrono_literals;
// Runs code as the program with the backend and gives its exit status.
int run(LiveBackend& backend, const std::function<void()>& code) {
  return runSystem(backend, code);
}

struct WindowInput {
  enum Kind { move, press, release, key } kind;
  int button = 0, x = 0, y = 0;
  const char* text = "";
};

void apply(LiveBackend& backend, const WindowInput& in) {
  switch (in.kind) {
    case WindowInput::move:
      backend.moveMouse(in.x, in.y);
      break;
    case WindowInput::press:
    case WindowInput::release:
      backend.changeButton(in.button, in.kind == WindowInput::press, in.x, in.y);
      break;
    case WindowInput::key:
      backend.typeKey(in.text);
      break;
  }
}

// What a run of polls in a row saw: the reading, and the key read after each of them.
struct Seen {
  Reading reading;
  std::string key;
  int polls;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{" << s.reading[0] << " " << s.reading[1] << " " << s.reading[2] << " key \""
             << s.key << "\" x" << s.polls << "}";
}

// Polls this often, reading a key after each poll, within a running program.
std::vector<Seen> pollAndReadHere(int polls) {
  std::vector<Seen> seen;
  for (int i = 0; i < polls; ++i) {
    const Reading reading = poll();
    const std::string key = readKey();
    if (!seen.empty() && seen.back().reading == reading && seen.back().key == key) {
      ++seen.back().polls;
    } else {
      seen.push_back({reading, key, 1});
    }
  }
  return seen;
}

std::vector<Seen> pollAndRead(LiveBackend& backend, int polls) {
  std::vector<Seen> seen;
  run(backend, [&] { seen = pollAndReadHere(polls); });
  return seen;
}

struct InputCase {
  const char* name;
  std::vector<WindowInput> inputs;  // all before the first poll
  std::vector<Seen> seen;
};

// A person's quickest click lasts many polls of a program that polls without pause, so each
// button change and each key holds the polls to itself for a while, in the order they came,
// however late the program takes them in.
TEST(LiveBackendInput, EachChangeIsSeenInTurnAndLastsItsPolls) {
  using enum WindowInput::Kind;
  constexpr int n = InputQueue::pollsPerInput;
  const InputCase cases[] = {
      {"a click between two polls",
       {{press, 1, 10, 20}, {release, 1, 10, 20}},
       {{{1, 10, 20}, "", n}, {{0, 10, 20}, "", 2}}},
      {"each change keeps its own position, a move between them is seen between them",
       {{press, 1, 10, 20}, {move, 0, 30, 40}, {release, 1, 50, 60}},
       {{{1, 10, 20}, "", 1}, {{1, 30, 40}, "", n - 1}, {{0, 50, 60}, "", 1}}},
      {"a second button while the first is held",
       {{press, 1, 5, 5}, {press, 2, 5, 5}, {release, 1, 5, 5}, {release, 2, 5, 5}},
       {{{1, 5, 5}, "", n}, {{3, 5, 5}, "", n}, {{2, 5, 5}, "", n}, {{0, 5, 5}, "", 1}}},
      {"the middle button",
       {{press, 4, 0, 0}, {release, 4, 0, 0}},
       {{{4, 0, 0}, "", n}, {{0, 0, 0}, "", 1}}},
      {"moves alone give the latest position",
       {{move, 0, 1, 1}, {move, 0, 2, 2}, {move, 0, 639, 479}},
       {{{0, 639, 479}, "", 2}}},
      {"a move after a press comes after it",
       {{press, 1, 5, 5}, {move, 0, 9, 9}},
       {{{1, 5, 5}, "", 1}, {{1, 9, 9}, "", 2}}},
      {"a move after a release waits for it",
       {{press, 1, 5, 5}, {release, 1, 5, 5}, {move, 0, 9, 9}},
       {{{1, 5, 5}, "", n}, {{0, 5, 5}, "", 1}, {{0, 9, 9}, "", 1}}},
      {"a key, then a click",
       {{key, 0, 0, 0, "a"}, {press, 1, 3, 3}, {release, 1, 3, 3}},
       {{{0, 0, 0}, "a", 1}, {{0, 0, 0}, "", n - 1}, {{1, 3, 3}, "", n}, {{0, 3, 3}, "", 1}}},
      {"a click, then a key",
       {{press, 1, 3, 3}, {release, 1, 3, 3}, {key, 0, 0, 0, "b"}},
       {{{1, 3, 3}, "", n}, {{0, 3, 3}, "", n}, {{0, 3, 3}, "b", 1}}},
      {"a key typed with the button held",
       {{press, 1, 3, 3}, {key, 0, 0, 0, "c"}, {release, 1, 3, 3}},
       {{{1, 3, 3}, "", n}, {{1, 3, 3}, "c", 1}, {{1, 3, 3}, "", n - 1}, {{0, 3, 3}, "", 1}}},
      {"two keys",
       {{key, 0, 0, 0, "d"}, {key, 0, 0, 0, "e"}},
       {{{0, 0, 0}, "d", 1}, {{0, 0, 0}, "", n - 1}, {{0, 0, 0}, "e", 1}}},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    SystemWait wait;
    LiveBackend backend{wait, {0ms, 0ms}};
    for (const WindowInput& in : c.inputs) apply(backend, in);
    int polls = 0;
    for (const Seen& s : c.seen) polls += s.polls;
    EXPECT_EQ(pollAndRead(backend, polls), c.seen);
  }
}

TEST(LiveBackendKeys, KeysWaitInTheBufferUntilReadAndThe16thIsLost) {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
  const std::string typed = "abcdefghijklmnopqrst";
  backend.typeKey(keyText::left);
  for (char c : typed) backend.typeKey(std::string(1, c));
  std::vector<std::string> read;
  run(backend, [&] {
    // The program is busy for a while: its polls take the keys in, and leave them where they
    // are.
    for (int i = 0; i < 200; ++i) poll();
    for (std::string key = readKey(); !key.empty(); key = readKey()) read.push_back(key);
  });
  std::vector<std::string> expected{keyText::left};
  for (char c : typed.substr(0, 14)) expected.emplace_back(1, c);
  EXPECT_EQ(read, expected);
}

TEST(LiveBackendKeys, EmptyingTheBufferAlsoDropsTheKeysNotYetTakenIn) {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
  for (const char* key : {"a", "b", "c"}) backend.typeKey(key);
  backend.changeButton(1, true, 4, 4);
  std::vector<std::string> read;
  std::vector<Reading> readings;
  run(backend, [&] {
    poll();
    backend.flushKeys();
    for (int i = 0; i < 3 * InputQueue::pollsPerInput; ++i) {
      readings.push_back(poll());
      read.push_back(readKey());
    }
  });
  EXPECT_EQ(read, std::vector<std::string>(readings.size()));
  EXPECT_EQ(readings.back(), (Reading{1, 4, 4})) << "a button change stays in the queue";
}

TEST(LiveBackendClock, TheClockIsTheTimeOfTheLastPoll) {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
  run(backend, [&] {
    poll();
    const float atPoll = clockSeconds();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(clockSeconds(), atPoll) << "no poll in between";
    poll();
    EXPECT_NE(clockSeconds(), atPoll);
  });
}

TEST(LiveBackendWindow, TheBreakKeyTakesEffectAtTheNextPoll) {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
  backend.pressBreak();
  // The key that answers the closing prompt: one for every new look at the screen, the last
  // of them the prompt's.
  backend.onFramePosted([&] { backend.typeKey("x"); });
  bool drewBeforeThePoll = false;
  const int status = run(backend, [&] {
    setPixel(0, 0, 1);
    drewBeforeThePoll = true;
    poll();
    setPixel(0, 0, 2);
    ADD_FAILURE() << "the program goes on after the poll that took the break in";
  });
  EXPECT_TRUE(drewBeforeThePoll);
  EXPECT_EQ(status, 130);
}

TEST(LiveBackendWindow, ClosingTheWindowEndsTheProgramAtItsNextPoll) {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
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
void drawAfterInput(LiveBackend& backend, const std::function<void()>& draw) {
  static int x = 0;
  backend.moveMouse(++x % screenWidth, 1);
  poll();
  draw();
  poll();
}

TEST(LiveBackendFrames, WhatTheProgramDrawsIsPostedAtItsNextPollOnce) {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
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

TEST(LiveBackendFrames, ThePaletteAndThePointerCountAsChanges) {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
  run(backend, [&] {
    Frame frame;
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

TEST(LiveBackendFrames, TheCopyIsTheScreenAsItWasAtThePoll) {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
  run(backend, [&] {
    drawAfterInput(backend, [] { setPixel(0, 0, 9); });
    setPixel(0, 0, 10);
    Frame frame;
    ASSERT_TRUE(backend.takeFrame(frame));
    EXPECT_EQ(frame.pixels[0], 9);
  });
}

TEST(LiveBackendFrames, AProgramThatWatchesTheClockIsLookedAtWithoutInput) {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
  run(backend, [&] {
    poll();
    setPixel(0, 0, 9);
    clockSeconds();
    poll();
    Frame frame;
    ASSERT_TRUE(backend.takeFrame(frame)) << "its first look";
    EXPECT_EQ(frame.pixels[0], 9);
  });
}

TEST(LiveBackendFrames, ABusyProgramPostsItsScreenToo) {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
  run(backend, [&] {
    setPixel(0, 0, 9);
    const RenderRunning running;
    poll();
    Frame frame;
    ASSERT_TRUE(backend.takeFrame(frame)) << "the first look of a render";
    EXPECT_EQ(frame.pixels[0], 9);
  });
}

// Longer than any wait these tests expect to end takes, and short beside their time limit:
// the idle waits of the tests of sleeping, and the longest a run of them may take.
constexpr auto waitLimit = std::chrono::seconds(10);
const IdleWaits limitedWaits{waitLimit, waitLimit};

// Runs code as the program and gives its exit status. A run that lasts an idle wait or more had
// a poll sleep it out, which is reported as what did not happen.
int runAwake(LiveBackend& backend, const std::function<void()>& code, const char* whatDidNot) {
  const auto start = std::chrono::steady_clock::now();
  const int status = run(backend, code);
  EXPECT_LT(std::chrono::steady_clock::now() - start, waitLimit) << whatDidNot;
  return status;
}

// Closes the window unless the run is over within the limit: a wait that nothing else ends
// then ends, and the program with it, and the test fails saying what did not end it.
class Watchdog {
 public:
  Watchdog(LiveBackend& backend, const char* whatDidNot)
      : whatDidNot_(whatDidNot), thread_([this, &backend] {
          std::unique_lock lock(mutex_);
          if (!over_.wait_for(lock, waitLimit, [this] { return runEnded_; })) {
            fired_ = true;
            backend.windowClosed();
          }
        }) {}
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      runEnded_ = true;
    }
    over_.notify_all();
    thread_.join();
    if (fired_) ADD_FAILURE() << whatDidNot_ << " within " << waitLimit.count() << " s";
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  const char* whatDidNot_;
  std::mutex mutex_;
  std::condition_variable over_;
  bool runEnded_ = false;
  bool fired_ = false;
  std::thread thread_;
};

struct WakeCase {
  const char* name;
  std::vector<WindowInput> before;  // taken in before the poll that sleeps
  WindowInput waking;
  std::vector<Seen> seen;  // from the poll that sleeps on
};

// The poll that sleeps reports the state as it stood when it began, as a program polling
// without pause would have seen it all along; the input that woke it is the next poll's news.
TEST(LiveBackendIdleWait, APollThatSleepsReportsTheStateItBeganWith) {
  using enum WindowInput::Kind;
  constexpr int n = InputQueue::pollsPerInput;
  const WakeCase cases[] = {
      {"a move", {}, {move, 0, 7, 8}, {{{0, 0, 0}, "", 1}, {{0, 7, 8}, "", 1}}},
      {"a key", {}, {key, 0, 0, 0, "x"}, {{{0, 0, 0}, "", 1}, {{0, 0, 0}, "x", 1}}},
      {"a press", {}, {press, 1, 0, 0}, {{{0, 0, 0}, "", 1}, {{1, 0, 0}, "", 1}}},
      // The button comes up while the poll after the press sleeps: the press is still seen
      // at as many polls as ever.
      {"a release",
       {{press, 1, 0, 0}},
       {release, 1, 0, 0},
       {{{1, 0, 0}, "", n - 2}, {{0, 0, 0}, "", 1}}},
  };
  for (const WakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SystemWait wait;
    LiveBackend backend{wait, limitedWaits};
    for (const WindowInput& in : c.before) apply(backend, in);
    std::thread window;
    // The poll that finds nothing new posts what the program drew before it sleeps; only
    // then does the window's input come.
    backend.onFramePosted([&] {
      if (!window.joinable()) window = std::thread([&] { apply(backend, c.waking); });
    });
    int polls = 0;
    for (const Seen& s : c.seen) polls += s.polls;
    std::vector<Seen> seen;
    runAwake(
        backend,
        [&] {
          // The input taken in before, and the poll after it, which never sleeps.
          for (int i = 0; i < (c.before.empty() ? 0 : 2); ++i) poll();
          setPixel(0, 0, 1);
          seen = pollAndReadHere(polls);
        },
        "the window's input did not wake the sleeping poll");
    ASSERT_TRUE(window.joinable()) << "the poll did not post the screen before it slept";
    window.join();
    EXPECT_EQ(seen, c.seen);
  }
}

TEST(LiveBackendIdleWait, APollAfterNewsNeverSleeps) {
  SystemWait wait;
  LiveBackend backend{wait, limitedWaits};
  backend.moveMouse(3, 3);
  runAwake(
      backend,
      [&] {
        EXPECT_EQ(poll(), (Reading{0, 3, 3}));
        EXPECT_EQ(poll(), (Reading{0, 3, 3}));
      },
      "the poll after the news was not answered at once: it slept");
}

TEST(LiveBackendIdleWait, APollWithNewsWaitingBehindItNeverSleeps) {
  SystemWait wait;
  LiveBackend backend{wait, limitedWaits};
  backend.changeButton(1, true, 3, 3);
  backend.changeButton(1, false, 3, 3);
  runAwake(
      backend,
      [&] {
        for (int i = 0; i < InputQueue::pollsPerInput; ++i) EXPECT_EQ(poll(), (Reading{1, 3, 3}));
        EXPECT_EQ(poll(), (Reading{0, 3, 3}));
      },
      "a poll with the release waiting slept");
}

TEST(LiveBackendIdleWait, ClosingTheWindowWakesASleepingPoll) {
  SystemWait wait;
  LiveBackend backend{wait, limitedWaits};
  std::thread window;
  const int status = runAwake(
      backend,
      [&] {
        window = std::thread([&] { backend.windowClosed(); });
        // The poll that sleeps, the one that takes the close in, and the step it ends at.
        for (int i = 0; i < 3; ++i) poll();
        ADD_FAILURE() << "the program went on after the close";
      },
      "closing the window did not wake the sleeping poll");
  window.join();
  EXPECT_EQ(status, 0);
}

TEST(LiveBackendIdleWait, APollDuringARenderNeverSleeps) {
  SystemWait wait;
  LiveBackend backend{wait, limitedWaits};
  int polls = 0;
  run(backend, [&] {
    const RenderRunning running;
    const auto end = std::chrono::steady_clock::now() + waitLimit;
    for (; polls < 1000 && std::chrono::steady_clock::now() < end; ++polls)
      EXPECT_EQ(poll(), (Reading{0, 0, 0}));
  });
  EXPECT_EQ(polls, 1000) << "a render's poll slept";
}

TEST(LiveBackendIdleWait, APaletteChangeWaitsUntilTheWindowHasShownTheLastFrame) {
  SystemWait wait;
  LiveBackend backend{wait, limitedWaits};
  const Watchdog watchdog(backend, "the window's frame shown did not end the palette's wait");
  run(backend, [&] {
    Frame frame;
    setPaletteEntry(1, 63);
    poll();
    ASSERT_TRUE(backend.takeFrame(frame)) << "nothing shown is waited for at the start";
    setPaletteEntry(1, 62);
    std::thread window([&] { backend.frameShown(); });
    poll();
    window.join();
    ASSERT_TRUE(backend.takeFrame(frame));
    EXPECT_EQ(frame.palette[1], (PaletteEntry{62, 0, 0}));
  });
}

TEST(LiveBackendIdleWait, APaletteChangeThatAnswersInputDoesNotWait) {
  SystemWait wait;
  LiveBackend backend{wait, limitedWaits};
  const Watchdog watchdog(backend, "the palette change that answered the button waited");
  run(backend, [&] {
    setPaletteEntry(1, 63);
    poll();
    backend.changeButton(1, true, 0, 0);
    poll();
    // The colour cycling's end: the window has shown nothing since the last change.
    resetPalette();
    poll();
    Frame frame;
    ASSERT_TRUE(backend.takeFrame(frame));
    EXPECT_EQ(frame.palette, defaultPalette);
  });
}

TEST(LiveBackendIdleWait, AButtonOrAKeyEndsThePaletteWaitAndAMoveDoesNot) {
  SystemWait wait;
  LiveBackend backend{wait, limitedWaits};
  const Watchdog watchdog(backend,
                          "the button, or the frame shown after the move, did not end "
                          "the palette's wait");
  run(backend, [&] {
    setPaletteEntry(1, 63);
    poll();
    setPaletteEntry(1, 62);
    backend.changeButton(1, true, 0, 0);
    EXPECT_EQ(poll(), (Reading{1, 0, 0})) << "taken in without a frame shown";
    poll();
    setPaletteEntry(1, 61);
    backend.moveMouse(5, 5);
    std::atomic<bool> shown{false};
    std::thread window([&] {
      std::this_thread::sleep_for(50ms);
      shown = true;
      backend.frameShown();
    });
    EXPECT_EQ(poll(), (Reading{1, 5, 5}));
    EXPECT_TRUE(shown) << "the move did not end the wait for the frame";
    window.join();
  });
}

// --- Recordings of the window.

// Every key the window gives the program is one a recording can write as a step.
TEST(LiveBackendRecording, EveryKeyOfTheWindowHasAStepName) {
  for (const Uint16 mod : {Uint16(KMOD_NONE), Uint16(KMOD_NUM)}) {
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
      SDL_Keysym key{};
      key.scancode = static_cast<SDL_Scancode>(code);
      key.mod = mod;
      const std::string text = keyTextOfKey(key);
      if (!text.empty()) {
        EXPECT_FALSE(keyName(text).empty()) << "scancode " << code;
      }
    }
  }
  for (char c = ' '; c <= '~'; ++c) {
    const char typed[] = {c, '\0'};
    EXPECT_FALSE(keyName(keyTextOfTyped(typed)).empty()) << c;
  }
}

// --- A recording played in the window.

Script script(const std::string& text) {
  std::istringstream in(text);
  return parseScript(in);
}

TEST(LiveBackendPlayback, TheRecordingGivesThePollsTheirInputThenTheProgramIsTheUsers) {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
  backend.play(
      script("timing exact\nclock 100.5\nmove 10 20\nidle 2\npress left\nkey a\nidle 1\n"));
  backend.moveMouse(300, 300);  // the window's mouse alone does not take over
  std::vector<Reading> readings;
  std::string key;
  float clock = 0;
  run(backend, [&] {
    for (int i = 0; i < 3; ++i) readings.push_back(poll());
    clock = clockSeconds();
    key = readKey();
    // The recording is over: the program goes on where it stands, until the window's mouse
    // moves again.
    readings.push_back(poll());
  });
  const std::vector<Reading> expected{{0, 10, 20}, {0, 10, 20}, {1, 10, 20}, {1, 10, 20}};
  EXPECT_EQ(readings, expected);
  EXPECT_EQ(key, "a");
  EXPECT_EQ(clock, 100.5f);
}

// The recording waits for its recorded moment, as long as the tests' wait limit here; the
// window's button ends the wait and is the poll's news, the keys the recording typed still in
// the buffer.
TEST(LiveBackendPlayback, AButtonOfTheWindowTakesOverAtOnce) {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
  backend.play(script("timing exact\nkey b\nidle 1\nat " + std::to_string(waitLimit.count()) +
                      "\nmove 1 1\nidle 1\n"));
  std::vector<Reading> readings;
  std::string key;
  runAwake(
      backend,
      [&] {
        readings.push_back(poll());
        std::thread window([&] { backend.changeButton(2, true, 50, 60); });
        readings.push_back(poll());
        window.join();
        key = readKey();
      },
      "the window's button did not end the recording's wait");
  const std::vector<Reading> expected{{0, 0, 0}, {2, 50, 60}};
  EXPECT_EQ(readings, expected);
  EXPECT_EQ(key, "b");
}

TEST(LiveBackendPlayback, SnapAndStateStepsArePassedOver) {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
  backend.play(script("timing exact\nsnap /nonexistent/folder/x.png\nstate\nmove 1 1\nidle 1\n"));
  Reading seen{};
  EXPECT_EQ(run(backend, [&] { seen = poll(); }), 0) << "a snap that could not be written";
  EXPECT_EQ(seen, (Reading{0, 1, 1}));
}

TEST(LiveBackendPlayback, ThePointerShownIsWhereTheRecordingHasTheMouse) {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
  backend.play(script("timing exact\nmove 7 8\nidle 3\n"));
  backend.moveMouse(300, 300);
  run(backend, [&] {
    mouseShow();
    poll();
    Frame frame;
    ASSERT_TRUE(backend.takeFrame(frame));
    EXPECT_TRUE(frame.pointerVisible && frame.pointerPlayed);
    EXPECT_EQ(frame.pointerX, 7);
    EXPECT_EQ(frame.pointerY, 8);
  });
}

// The recording is read as it is played: a bad line ends the program, with the refusal's
// status and message, at the poll that comes to it, the polls before it played as recorded.
TEST(LiveBackendPlayback, ABadLineEndsTheProgramWhenThePlaybackComesToIt) {
  const std::filesystem::path file =
      std::filesystem::path(testing::TempDir()) / ("playback_" + std::to_string(getpid()));
  std::ofstream(file) << "timing exact\nmove 5 6\nidle 2\nstate\nbogus 1\nmove 7 8\nidle 1\n";
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
  backend.play(openScriptFile(file.string()));
  std::vector<Reading> readings;
  const int status = run(backend, [&] {
    for (;;) readings.push_back(poll());
  });
  std::filesystem::remove(file);
  EXPECT_EQ(status, scriptRefusedStatus);
  EXPECT_EQ(readings, (std::vector<Reading>{{0, 5, 6}, {0, 5, 6}}));
  EXPECT_EQ(backend.playbackRefusal(), file.string() + ": line 5: unknown step \"bogus\"");
}

}  // namespace
