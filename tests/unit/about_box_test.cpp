#include "dialogs/about_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/block_renderer.h"
#include "services/image.h"
#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/screen.h"
#include "state/program_state.h"
#include "support/pop_up.h"
#include "support/screen_fixture.h"

namespace {

using AboutRun = PopUpRun;

// Shows the box over the default picture, the pointer hidden as the menu leaves it.
AboutRun runAboutBox(TestBackend& b) {
  const AboutRun run = openOverPicture(b, "box", showAboutBox);
  EXPECT_TRUE(polledWithPointer(run)) << "the box polls with the pointer";
  return run;
}

// The colours in the 8 x 8 cell (row, column) of the grid.
std::set<int> cellColours(const Screen& s, int row, int column) {
  std::set<int> colours;
  for (int y = 8 * (row - 1); y < 8 * row; ++y)
    for (int x = 8 * (column - 1); x < 8 * column; ++x) colours.insert(s.at(x, y));
  return colours;
}

AboutRun runClosedByKey() {
  TestBackend b;
  b.keys.push("x");
  return runAboutBox(b);
}

TEST(AboutBox, ColourBarTwoCellsOfEachColourInOrder) {
  const AboutRun run = runClosedByKey();
  ASSERT_FALSE(run.shown.empty());
  const Screen& s = run.shown[0];
  for (int colour = 1; colour <= 15; ++colour)
    for (const int column : {2 * colour + 23, 2 * colour + 24})
      EXPECT_EQ(cellColours(s, 18, column), (std::set<int>{0, colour})) << "column " << column;
  EXPECT_EQ(cellColours(s, 18, 24), std::set<int>{0});
  EXPECT_EQ(cellColours(s, 18, 55), std::set<int>{0});
}

TEST(AboutBox, TextLinesInTheirColoursInsideTheFrame) {
  const AboutRun run = runClosedByKey();
  ASSERT_FALSE(run.shown.empty());
  const Screen& s = run.shown[0];
  const struct {
    int row, colour, firstColumn, lastColumn;
  } lines[] = {
      // The title and the version start with blanks.
      {20, 14, 22, 57},
      {22, 10, 22, 48},
      {24, 10, 22, 47},
      {26, 7, 30, 41},
  };
  // Columns 20 to 59 lie inside the frame.
  for (const auto& line : lines) {
    for (int column = 20; column <= 59; ++column) {
      const std::set<int> colours = cellColours(s, line.row, column);
      if (column < line.firstColumn || column > line.lastColumn) {
        EXPECT_EQ(colours, std::set<int>{0}) << line.row << "," << column;
      } else if (colours != std::set<int>{0}) {
        EXPECT_EQ(colours, (std::set<int>{0, line.colour})) << line.row << "," << column;
      }
    }
    EXPECT_EQ(cellColours(s, line.row, line.firstColumn), (std::set<int>{0, line.colour}));
    EXPECT_EQ(cellColours(s, line.row, line.lastColumn), (std::set<int>{0, line.colour}));
  }
}

TEST(AboutBox, TheFaceLiesInsideTheBoxWithItsHeadWhereItShould) {
  const AboutRun run = runClosedByKey();
  ASSERT_FALSE(run.shown.empty());
  const Screen& s = run.shown[0];
  // Below the text lines everything yellow belongs to the face.
  int left = 640, right = -1, top = 480, bottom = -1;
  for (int y = 26 * 8; y < 269; ++y)
    for (int x = 145; x < 480; ++x)
      if (s.at(x, y) == 14) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_EQ(left, 302);
  EXPECT_EQ(right, 322);
  EXPECT_EQ(top, 226);
  EXPECT_EQ(bottom, 246);
  // The eyes are ellipses of radius 3 across and 2 up and down about (308, 232) and (316, 232).
  for (const int eyeX : {308, 316}) {
    EXPECT_EQ(s.at(eyeX - 3, 232), 14);
    EXPECT_EQ(s.at(eyeX + 3, 232), 14);
    EXPECT_EQ(s.at(eyeX, 230), 14);
    EXPECT_EQ(s.at(eyeX, 234), 14);
    EXPECT_EQ(s.at(eyeX, 232), 0);
  }
  // The smile lies in the lower half of the head: nothing between it and the eyes but the
  // head's outline, and its two edges four rows apart at the bottom.
  for (int y = 235; y <= 236; ++y)
    for (int x = 303; x <= 321; ++x) EXPECT_EQ(s.at(x, y), 0) << x << "," << y;
  EXPECT_EQ(s.at(312, 240), 14);
  EXPECT_EQ(s.at(312, 244), 14);
}

TEST(AboutBox, TheSmileHasFiveStrokes) {
  TestBackend b;
  onFreshScreen(b, [] { drawFace(312, 230, 14); });
  const Screen face = screen;
  onFreshScreen(b, [] {
    drawCircle(312, 236, 10, 14);
    drawCircle(308, 232, 3, 14, 0.5);
    drawCircle(316, 232, 3, 14, 0.5);
    drawCircle(312, 230, 10, 14, CircleArc{4, 5.4});
    drawCircle(312, 234, 10, 14, CircleArc{4, 5.4});
  });
  const Screen& withoutStrokes = screen;
  // The columns that only the strokes light, in runs of neighbouring columns: one per stroke.
  int strokes = 0;
  bool inStroke = false;
  for (int x = 300; x < 325; ++x) {
    bool lit = false;
    for (int y = 236; y < 248; ++y) lit |= face.at(x, y) == 14 && withoutStrokes.at(x, y) == 0;
    if (lit && !inStroke) ++strokes;
    inStroke = lit;
  }
  EXPECT_EQ(strokes, 5);
}

TEST(AboutBox, DrawFaceRoundsItsColour) {
  for (const auto& [given, drawn] : {std::pair{13.6, 14}, std::pair{12.5, 12}}) {
    TestBackend b;
    onFreshScreen(b, [&, given = given] { drawFace(312, 230, given); });
    std::set<int> colours(screen.pixels.begin(), screen.pixels.end());
    EXPECT_EQ(colours, (std::set<int>{0, drawn})) << given;
  }
}

TEST(AboutBox, ClosesOnAnyKeyOrAtTheReleaseOfAnyButton) {
  const struct {
    const char* what;
    std::string key;
    std::deque<MouseReading> readings;
    std::size_t polls;
  } cases[] = {
      {"a letter", "x", {{0, 10, 10}}, 2},
      {"Esc", "\x1b", {{0, 10, 10}}, 2},
      {"an extended key", keyText::left, {{0, 10, 10}}, 2},
      {"the left button", "", {{0, 1, 1}, {1, 300, 200}, {1, 310, 200}, {0, 320, 200}}, 4},
      {"the right button", "", {{2, 300, 200}, {2, 300, 200}, {0, 300, 200}}, 3},
      {"the middle button", "", {{4, 300, 200}, {0, 300, 200}}, 2},
  };
  for (const auto& c : cases) {
    TestBackend b;
    if (!c.key.empty()) b.keys.push(c.key);
    b.readings = c.readings;
    const AboutRun run = runAboutBox(b);
    EXPECT_EQ(run.shown.size(), c.polls) << c.what;
    for (const Screen& s : run.shown) EXPECT_EQ(s.at(144, 132), 15) << c.what << ": box shown";
    EXPECT_TRUE(b.keys.empty()) << c.what;
  }
}

}  // namespace
