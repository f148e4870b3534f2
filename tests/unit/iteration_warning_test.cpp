/*
 * Checks the warning about the iteration limit: which input changes the answer, when the warning
 * closes and what it draws. The tests call runWarning, which opens the dialog over a picture and
 * keeps a copy of the screen from each poll, so the drawing can be examined after the dialog has
 * gone. The input has to be in the backend before that call, as the dialog does not return until a
 * key or a click ends it.
 */
#include "dialogs/iteration_warning.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "render/block_renderer.h"
#include "services/image.h"
#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/screen.h"
#include "services/text.h"
#include "state/program_state.h"
#include "support/pop_up.h"
#include "support/screen_fixture.h"

namespace {

struct WarningRun {
  float answer;
  float iterationLimit;
  std::vector<Screen> shown;  // the screen at each poll
};

// Shows the warning over the default picture with the pointer hidden, as the main loop calls it.
WarningRun runWarning(TestBackend& b, float answer, float iterationLimit) {
  WarningRun run{answer, iterationLimit, {}};
  // The dialog writes its answer straight into run; the limit passes through the same way and is
  // checked below to come back unchanged.
  const PopUpRun popUp =
      openOverPicture(b, "warning", [&] { askIterationWarning(run.answer, run.iterationLimit); });
  EXPECT_TRUE(polledWithPointer(popUp)) << "the warning polls with the pointer";
  run.shown = popUp.shown;
  EXPECT_EQ(run.iterationLimit, iterationLimit);
  return run;
}

TEST(IterationWarning, AnswersByKeyOrClick) {
  const std::deque<MouseReading> noButton = {{0, 300, 300}};
  const std::deque<MouseReading> click = {{1, 300, 300}, {0, 300, 300}};
  // The letter cases start from an answer other than the one expected, so a key that did nothing
  // would fail. Other keys and clicks close the warning and keep the answer. The extended key
  // starts at 2 because looking only at its last character, a "t", would turn that into 1.
  const struct {
    const char* what;
    std::string key;
    std::deque<MouseReading> readings;
    float answerBefore, answerAfter;
  } cases[] = {
      {"t", "t", noButton, 0, 1},
      {"T", "T", noButton, 2, 1},
      {"n", "n", noButton, 0, 2},
      {"N", "N", noButton, 1, 2},
      {"a click after a T", "", click, 1, 1},
      {"a click after an N", "", click, 2, 2},
      {"Esc", "\x1b", noButton, 1, 1},
      {"Enter", "\r", noButton, 0, 0},
      {"another letter", "y", noButton, 2, 2},
      {"Left arrow", keyText::left, noButton, 1, 1},
      // Ctrl+Right arrow: NUL and the scan code 116, a small t.
      {"an extended key with a letter's code", std::string{'\0', 't'}, noButton, 2, 2},
  };
  for (const auto& c : cases) {
    TestBackend b;
    if (!c.key.empty()) b.keys.push(c.key);
    b.readings = c.readings;
    const WarningRun run = runWarning(b, c.answerBefore, 500);
    EXPECT_EQ(run.answer, c.answerAfter) << c.what;
    // A click needs one poll for the press and one for the release; a key also takes two.
    EXPECT_EQ(run.shown.size(), 2u) << c.what;
    // The key is used up, so it cannot reach whatever reads the keyboard next.
    EXPECT_TRUE(b.keys.empty()) << c.what;
  }
}

TEST(IterationWarning, ClosesOnlyOnceTheButtonIsReleased) {
  TestBackend b;
  // The first reading has no button and keeps the warning open, three hold button 4, and the fifth
  // releases it, hence five screens.
  b.readings = {{0, 1, 1}, {4, 300, 300}, {4, 300, 300}, {4, 310, 300}, {0, 320, 300}};
  const WarningRun run = runWarning(b, 1, 401);
  EXPECT_EQ(run.answer, 1);
  ASSERT_EQ(run.shown.size(), 5u);
  for (const Screen& s : run.shown) EXPECT_EQ(s.at(144, 132), 15) << "the warning is shown";
}

// The 8 x 8 cells of columns 20 to 27 of a text row.
std::vector<std::uint8_t> rowStart(const Screen& s, int row) {
  std::vector<std::uint8_t> pixels;
  // Text rows count from 1: row 28 covers y 216 to 223, and columns 20 to 27 cover x 152 to 215.
  for (int y = 8 * (row - 1); y < 8 * row; ++y)
    for (int x = 8 * 19; x < 8 * 27; ++x) pixels.push_back(s.at(x, y));
  return pixels;
}

TEST(IterationWarning, TheLimitIsPrintedAsANumberFollowedByAFullStop) {
  std::vector<std::uint8_t> expected;
  TestBackend reference;
  onFreshScreen(reference, [&] {
    setTextColour(12);
    moveTextCursor(28, 20);
    // The number has a space on each side, so the full stop lands in column 25. The comparison
    // also covers columns 26 and 27, which must be blank.
    printText(" 500 .", false);
    expected = rowStart(screen, 28);
  });
  TestBackend b;
  b.keys.push("n");
  const WarningRun run = runWarning(b, 0, 500);
  ASSERT_FALSE(run.shown.empty());
  EXPECT_EQ(rowStart(run.shown[0], 28), expected);
}

// The colours in the text row between columns 20 and 59, inside the frame.
std::set<int> rowColours(const Screen& s, int row) {
  std::set<int> colours;
  for (int y = 8 * (row - 1); y < 8 * row; ++y)
    for (int x = 8 * 19; x < 8 * 59; ++x) colours.insert(s.at(x, y));
  return colours;
}

TEST(IterationWarning, LinesInRedButTheBreakHintInGreenOnABlackFramedBox) {
  TestBackend b;
  b.keys.push("t");
  const WarningRun run = runWarning(b, 0, 1000);
  ASSERT_FALSE(run.shown.empty());
  const Screen& s = run.shown[0];
  // The sets must match exactly, so a row without text, giving only 0, fails as surely as one with
  // a stray colour.
  for (const int row : {20, 24, 28, 32, 36, 40})
    EXPECT_EQ(rowColours(s, row), (std::set<int>{0, 12})) << "row " << row;
  EXPECT_EQ(rowColours(s, 44), (std::set<int>{0, 2}));
  for (const int row : {18, 22, 26, 30, 34, 38, 42, 46, 48})
    EXPECT_EQ(rowColours(s, row), std::set<int>{0}) << "row " << row;
  // The raised frame on the dialog's rectangle.
  EXPECT_EQ(s.at(144, 132), 15);
  // White at the top left and dark grey at the bottom right make the frame look raised.
  EXPECT_EQ(s.at(480, 389), 8);
  EXPECT_EQ(s.at(145, 133), 7);
  EXPECT_EQ(s.at(300, 387), 0);
}

}  // namespace
