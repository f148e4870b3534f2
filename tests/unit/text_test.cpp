/*
 * Checks printed text by reading the screen's pixels back and comparing them with the font. The
 * 640 x 480 screen is a grid of 60 rows and 80 columns of 8 x 8 cells, counted from 1. Several
 * tests first fill the screen with colour 15 and print in another colour. Each printed cell then
 * has 64 pixels that are not 15, and counting these over the whole screen shows that nothing else
 * was touched.
 */
#include "services/text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "services/font.h"
#include "services/screen.h"
#include "support/service_checks.h"

namespace {

// Whether cell (row, column) of the 8 x 8 grid shows the character: its glyph in the colour,
// every other pixel of the cell 0.
testing::AssertionResult cellShows(int row, int column, char c, int colour) {
  // The cast keeps the index from going negative where char is signed.
  const auto& glyph = fontGlyphs[static_cast<unsigned char>(c)];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The highest bit of a glyph's row is its leftmost pixel: for x = 0 the shift is 7, for x =
      // 7 it is 0.
      const int expected = (glyph[y] >> (7 - x)) & 1 ? colour : 0;
      // Row 42, column 20 starts at x = 8 * 19 = 152 and y = 8 * 41 = 328.
      const int actual = screen.at(8 * (column - 1) + x, 8 * (row - 1) + y);
      if (actual != expected)
        return testing::AssertionFailure()
               << "cell " << row << "," << column << " pixel " << x << "," << y << " is " << actual
               << ", not " << expected << " of '" << c << "'";
    }
  }
  return testing::AssertionSuccess();
}

int pixelsNot(int colour) {
  int n = 0;
  for (const std::uint8_t p : screen.pixels) n += p != colour;
  return n;
}

TEST(Text, CharactersRepaintTheirWholeCell) {
  drawOnFreshScreen([] {
    fillBox(0, 0, 639, 479, 15);
    setTextColour(12);
    moveTextCursor(42, 20);
    printText("AB", false);
    std::set<int> colours;
    // The pixels of columns 20 and 21 in row 42. No 15 may be left among them, as the background
    // of a character is painted 0 and does not let the old picture through.
    for (int y = 328; y <= 335; ++y)
      for (int x = 152; x <= 167; ++x) colours.insert(screen.at(x, y));
    EXPECT_EQ(colours, (std::set<int>{0, 12}));
    EXPECT_TRUE(cellShows(42, 20, 'A', 12));
    EXPECT_TRUE(cellShows(42, 21, 'B', 12));
    EXPECT_EQ(pixelsNot(15), 2 * 64);

    moveTextCursor(1, 1);
    // A blank paints too: its cell becomes 64 pixels of 0, the third cell changed.
    printText(" ", false);
    EXPECT_TRUE(cellShows(1, 1, ' ', 12));
    EXPECT_EQ(pixelsNot(15), 3 * 64);
  });
}

TEST(Text, TheTextPositionAfterPrinting) {
  // Without a line break the position stays just after the last character; with one it goes to
  // column 1 of the next row, even if the text is empty.
  const struct {
    int row, column;
    std::string text;
    bool lineBreak;
    int endRow, endColumn;
  } cases[] = {
      {10, 79, "X", false, 10, 80}, {10, 79, "X", true, 11, 1}, {10, 5, "", true, 11, 1},
      {10, 5, "", false, 10, 5},    {1, 1, "abc", false, 1, 4},
  };
  for (const auto& c : cases) {
    drawOnFreshScreen([&] {
      moveTextCursor(c.row, c.column);
      printText(c.text, c.lineBreak);
      EXPECT_EQ(textState().row, c.endRow) << c.text << " " << c.lineBreak;
      EXPECT_EQ(textState().column, c.endColumn) << c.text << " " << c.lineBreak;
    });
  }
}

TEST(Text, ANumberIsFollowedByOneBlank) {
  drawOnFreshScreen([] {
    fillBox(0, 0, 639, 479, 15);
    setTextColour(12);
    moveTextCursor(28, 20);
    printNumber(500);
    printText(".", false);
    // A blank in the place of the sign, the digits, the one blank after a number, then the full
    // stop: columns 20 to 25, which leaves the position at 26.
    const std::string shown = " 500 .";
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(cellShows(28, 20 + i, shown[i], 12));
    EXPECT_EQ(textState().column, 26);
    EXPECT_EQ(pixelsNot(15), 6 * 64) << "only the six cells change";

    moveTextCursor(30, 1);
    printNumber(-0.5f);
    printNumber(0.03f);
    // The minus takes the place of the sign, and no 0 is written before the point. The two blanks
    // in the middle are the one after -.5 and the sign's place of .03.
    const std::string more = "-.5  .03 ";
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(cellShows(30, 1 + i, more[i], 12));
  });
}

TEST(Text, PrintableCharactersHaveDistinctVisibleGlyphs) {
  std::set<std::array<std::uint8_t, 8>> shapes;
  for (int c = 33; c <= 126; ++c) {
    const auto& glyph = fontGlyphs[c];
    EXPECT_NE(glyph, (std::array<std::uint8_t, 8>{})) << "blank glyph for '" << char(c) << "'";
    shapes.insert(glyph);
  }
  // Codes 33 to 126 are 94 characters; two with the same glyph would make the set smaller.
  EXPECT_EQ(shapes.size(), 94u);
  EXPECT_EQ(fontGlyphs[' '], (std::array<std::uint8_t, 8>{}));
}

TEST(Text, EachGlyphStaysInsideItsCell) {
  std::string printable;
  for (char c = 32; c <= 126; ++c) printable += c;
  drawOnFreshScreen([&] {
    fillBox(0, 0, 639, 479, 15);
    setTextColour(9);
    // Every other cell, so a glyph reaching into a neighbour would show there.
    for (std::size_t i = 0; i < printable.size(); ++i) {
      // Characters 0 to 39 go to row 2, columns 1, 3 and so on to 79. Character 40 starts row 4,
      // and the last, 94, lands in row 6, column 29.
      moveTextCursor(2 + 2 * static_cast<int>(i / 40), 1 + 2 * static_cast<int>(i % 40));
      printText(printable.substr(i, 1), false);
    }
    // Checked only after all are printed, so damage done by a later character to an earlier cell
    // is found too.
    for (std::size_t i = 0; i < printable.size(); ++i)
      EXPECT_TRUE(cellShows(2 + 2 * static_cast<int>(i / 40), 1 + 2 * static_cast<int>(i % 40),
                            printable[i], 9));
    EXPECT_EQ(pixelsNot(15), static_cast<int>(printable.size()) * 64);
  });
}

TEST(Text, TheColourStaysUntilChanged) {
  drawOnFreshScreen([] {
    EXPECT_EQ(textState().colour, 15);
    setTextColour(0);
    EXPECT_EQ(textState().colour, 0);
    setTextColour(3);
    moveTextCursor(60, 80);
    printText("W", false);
    EXPECT_TRUE(cellShows(60, 80, 'W', 3));
    EXPECT_EQ(textState().colour, 3);
  });
}

TEST(Text, ColoursAndPositionsOutsideTheGridFail) {
  // 16 and -1 are the first values beyond each end of the colours 0 to 15.
  EXPECT_TRUE(stopsWithFailure("Illegal function call", [] { setTextColour(16); }));
  EXPECT_TRUE(stopsWithFailure("Illegal function call", [] { setTextColour(-1); }));
  const struct { int row, column; } positions[] = {{61, 1}, {0, 1}, {1, 81}, {1, 0}, {-1, -1}};
  for (const auto& p : positions)
    EXPECT_TRUE(stopsWithFailure("Illegal function call", [&] { moveTextCursor(p.row, p.column); }))
        << p.row << "," << p.column;
}

}  // namespace
