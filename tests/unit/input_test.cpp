/*
 * Runs small programs on a scripted backend to check the mouse, keyboard and clock services, the
 * wait for a key or click, and the ways a program is ended. A test fills a TestBackend with
 * readings and keys, or hooks onPoll to act at a chosen poll, and runSystem then runs a lambda as
 * the program and gives its exit status. Input set before the run is there from the first poll,
 * while the hook adds it midway. Poll counts and reported text are read from the backend once the
 * run is over.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/clock.h"
#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/run_system.h"
#include "services/screen.h"
#include "services/stop.h"
#include "services/text.h"
#include "services/wait_key_or_click.h"
#include "test_backend/test_backend.h"

namespace {

TEST(Mouse, HidesNestAndShowsNeverPassZero) {
  TestBackend b;
  runSystem(b, [] {
    mouseStart();
    EXPECT_EQ(pointerVisibilityCount(), -1);
    mouseShow();
    EXPECT_TRUE(pointerVisible());
    mouseHide();
    mouseHide();
    // The count goes -1, -2, -1 here: two hides need two shows before the pointer is back at 0 and
    // visible.
    mouseShow();
    EXPECT_FALSE(pointerVisible());
    mouseShow();
    EXPECT_TRUE(pointerVisible());
    // A show at 0 leaves the count at 0; if it rose to 1, a later hide would not hide the pointer.
    mouseShow();
    EXPECT_EQ(pointerVisibilityCount(), 0);
    // The program's start: start, reset and hide leave the count at -2.
    mouseStart();
    mouseReset();
    mouseHide();
    EXPECT_EQ(pointerVisibilityCount(), -2);
  });
}

TEST(Mouse, StatusGivesTheButtonSetAndPosition) {
  TestBackend b;
  // Buttons are a bit set: 5 is 1 and 4 held together.
  b.readings = {{5, 639, 479}, {0, 0, 0}};
  runSystem(b, [] {
    float buttons, x, y;
    mouseStatus(buttons, x, y);
    EXPECT_EQ(buttons, 5);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
    mouseStatus(buttons, x, y);
    EXPECT_EQ(buttons, 0);
  });
  EXPECT_EQ(b.polls, 2);
}

TEST(Mouse, TheDriverAnswersAResetThroughItsRegisters) {
  TestBackend b;
  runSystem(b, [] {
    std::int16_t ax = 0, bx = 0, cx = 0, dx = 0;
    // AX 0 asks the DOS mouse driver for a reset. It answers AX = -1 (all bits set) for an
    // installed driver and the number of buttons in BX.
    mouseDriverCall(ax, bx, cx, dx);
    EXPECT_EQ(ax, -1);
    EXPECT_EQ(bx, 3);
  });
}

TEST(Keyboard, KeyTextsAndTheBuffer) {
  TestBackend b;
  b.keys.push(keyText::left);
  b.keys.push("\b");
  runSystem(b, [] {
    const std::string left = readKey();
    // An extended key is a NUL followed by its scan code. The NUL counts towards the size, which
    // keeps such a key apart from the empty text that means no key.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], '\0');
    EXPECT_EQ(left[1], 75);
    EXPECT_EQ(readKey(), "\b");
    EXPECT_EQ(readKey(), "");
  });
  KeyboardBuffer full;
  // Shows a loss only while the capacity is below 20. The texts are never empty, so the count
  // below stops only when the buffer has run out.
  for (int i = 0; i < 20; ++i) full.push(std::to_string(i % 10));
  int kept = 0;
  while (!full.take().empty()) ++kept;
  EXPECT_EQ(kept, int(KeyboardBuffer::capacity)) << "keys beyond a full buffer are lost";
}

TEST(Clock, ReadsTheBackendsTimeOfDay) {
  TestBackend b;
  // Half a second past noon, 12 * 3600 + 0.5, which a float holds exactly, so comparing for
  // equality is sound.
  b.clock = 43200.5f;
  runSystem(b, [] { EXPECT_EQ(clockSeconds(), 43200.5f); });
}

// An empty keyUpFront means that no key is typed. The readings and that key are the input; the
// fields from buttons on are what the wait must give back.
struct WaitCase {
  const char* what;
  std::deque<MouseReading> readings;
  const char* keyUpFront;
  float buttons, x, y;
  const char* key;
  int polls;
};

TEST(WaitKeyOrClick, Cases) {
  // The buttons come from the first reading that has any, the position from the release: readings
  // of 1, 3, 2 and 0 give buttons 1 at 9, 9 after four polls. A waiting key returns at the second
  // poll, with that poll's mouse, even while a button is held.
  const WaitCase cases[] = {
      {"a key already waiting", {{0, 10, 20}, {0, 30, 40}}, "k", 0, 30, 40, "k", 2},
      {"a key while a button is held", {{1, 10, 20}, {1, 30, 40}}, "k", 1, 30, 40, "k", 2},
      {"a click returns at the release",
       {{0, 1, 1}, {2, 5, 5}, {2, 6, 6}, {0, 7, 8}},
       "",
       2,
       7,
       8,
       "",
       4},
      {"the first buttons seen count",
       {{1, 5, 5}, {3, 6, 6}, {2, 6, 6}, {0, 9, 9}},
       "",
       1,
       9,
       9,
       "",
       4},
      {"the middle button", {{4, 5, 5}, {0, 5, 5}}, "", 4, 5, 5, "", 2},
  };
  for (const WaitCase& c : cases) {
    TestBackend b;
    b.readings = c.readings;
    if (*c.keyUpFront) b.keys.push(c.keyUpFront);
    // No case expects -1 or "?", so an output the wait fails to write shows up.
    float buttons = -1, x = -1, y = -1;
    std::string key = "?";
    runSystem(b, [&] {
      mouseReset();
      mouseHide();
      mouseHide();
      waitKeyOrClick(buttons, x, y, key);
    });
    EXPECT_EQ(buttons, c.buttons) << c.what;
    EXPECT_EQ(x, c.x) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
    EXPECT_EQ(key, c.key) << c.what;
    EXPECT_EQ(b.polls, c.polls) << c.what;
  }
}

TEST(WaitKeyOrClick, LeavesThePointerShown) {
  TestBackend b;
  b.readings = {{1, 0, 0}, {0, 0, 0}};
  runSystem(b, [] {
    mouseReset();
    mouseHide();
    float buttons, x, y;
    std::string key;
    waitKeyOrClick(buttons, x, y, key);
    // The reset and the hide left the count at -2, so a single show inside the wait would not be
    // enough.
    EXPECT_TRUE(pointerVisible());
  });
}

// The break key at a poll, the notice, one key, the end.
TEST(BreakKey, ShowsTheNoticeWaitsForOneKeyAndEnds) {
  TestBackend b;
  int pollsAtBreak = 0;
  bool ranOn = false;
  // Already in the buffer when the break comes, so it must not answer the prompt.
  b.keys.push("typed before");
  b.onPoll = [&](TestBackend& t) {
    if (t.polls == 3) {
      requestBreak();
      pollsAtBreak = t.polls;
    }
    // Polls 4 to 10 belong to the closing prompt, which has no key to end it before this one.
    if (t.polls == 10) t.keys.push("x");
  };
  const int status = runSystem(b, [&] {
    setScreenMode();
    setTextGrid(80, 60);
    moveTextCursor(5, 10);
    float buttons, x, y;
    for (int i = 0; i < 3; ++i) mouseStatus(buttons, x, y);
    fillBox(0, 0, 10, 10, 3);  // the break takes effect before this step
    ranOn = true;
  });
  EXPECT_EQ(status, breakExitStatus);
  EXPECT_FALSE(ranOn);
  EXPECT_EQ(pollsAtBreak, 3);
  EXPECT_EQ(b.polls, 10) << "the report waits for the key";
  EXPECT_EQ(b.reports, "*Break*\nHit any key to return to system\n");
  EXPECT_EQ(screen.at(0, 0), 0) << "the fill never ran";
  // "*Break*" starts at the text position: row 5, column 10.
  bool drawn = false;
  // With cells of 8 x 8 pixels, row 5 covers y 32 to 39, and seven characters from column 10 cover
  // x 72 to 127.
  for (int y = 32; y < 40; ++y)
    for (int x = 72; x < 128; ++x) drawn |= screen.at(x, y) == 15;
  EXPECT_TRUE(drawn);
}

TEST(BreakKey, KeysTypedBeforeTheNoticeDoNotEndIt) {
  TestBackend b;
  b.onPoll = [](TestBackend& t) {
    if (t.polls == 1) {
      requestBreak();
      // Pushed during the poll that raises the break, so both keys come before the notice; only
      // "c" at poll 4 may end the run.
      t.keys.push("a");
      t.keys.push("b");
    }
    if (t.polls == 4) t.keys.push("c");
  };
  const int status = runSystem(b, [] {
    float buttons, x, y;
    for (;;) mouseStatus(buttons, x, y);
  });
  EXPECT_EQ(status, breakExitStatus);
  EXPECT_EQ(b.polls, 4);
}

TEST(Failure, ReportsTheMessageAndEndsAfterOneKey) {
  TestBackend b;
  b.onPoll = [](TestBackend& t) { t.keys.push("x"); };
  const int status = runSystem(b, [] {
    setScreenMode();
    setTextGrid(80, 60);
    // Colour 16 is refused, and that failure is what ends the program.
    setTextColour(16);
  });
  EXPECT_EQ(status, failureExitStatus);
  EXPECT_EQ(b.reports, "\nIllegal function call\n\nHit any key to return to system\n");
}

TEST(Quit, EndsAtOnceWithStatusZero) {
  TestBackend b;
  b.onPoll = [](TestBackend& t) {
    if (t.polls == 2) requestQuit();
  };
  const int status = runSystem(b, [] {
    float buttons, x, y;
    for (;;) mouseStatus(buttons, x, y);
  });
  EXPECT_EQ(status, 0);
  // No poll follows the one that asked to quit: unlike a break or a failure, a quit waits for no
  // key.
  EXPECT_EQ(b.polls, 2);
  EXPECT_EQ(b.reports, "");
}

}  // namespace
