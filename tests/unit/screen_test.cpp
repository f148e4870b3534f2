/*
 * Draws into the one global screen through the service functions and compares what is left there
 * with expected pixels, colours and palette entries. Most tests draw inside a function passed to
 * drawOnFreshScreen, then read the screen after it returns, so the result of the last drawing has
 * to stay readable until the next one starts. Shapes are compared as whole sets of coordinates,
 * which catches stray pixels as well as absent ones. The last test sets the display up itself and
 * compares the pixels with the write count and the row marks.
 */
#include "services/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "services/image.h"
#include "services/text.h"
#include "support/service_checks.h"

namespace {

using Pixel = std::pair<int, int>;
using Pixels = decltype(Screen::pixels);

// Colour 0 counts as not drawn, so shapes checked this way need a colour that does not come out as
// 0. The set sorts by x and then y, so its first element is the topmost pixel of the leftmost
// column.
std::set<Pixel> pixelsNotZero() {
  std::set<Pixel> drawn;
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x)
      if (screen.at(x, y) != 0) drawn.insert({x, y});
  return drawn;
}

// Both corners are included: rectangle(0, 7, 639, 7) holds 640 pixels. Right below left, or bottom
// above top, gives an empty set.
std::set<Pixel> rectangle(int left, int top, int right, int bottom) {
  std::set<Pixel> r;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) r.insert({x, y});
  return r;
}

// The order is round, keep the low eight bits, then cap at 15. So 271 becomes 15, -255 becomes 1,
// and 21 is capped to 15 rather than cut to its low four bits, which would be 5.
TEST(Screen, OnlyTheLowEightBitsOfAColourCountAndAbove15IsWhite) {
  const struct {
    double colour;
    int drawn;
  } cases[] = {
      {0, 0},
      {5, 5},
      {15, 15},
      {16, 15},
      {17, 15},
      {21, 15},
      {31, 15},
      {255, 15},
      {256, 0},
      {257, 1},
      {271, 15},
      {-1, 15},
      {-256, 0},
      {-255, 1},
      {65536 + 3, 3},
      // The colour is made whole first, halves to even.
      {2.5, 2},
      {3.5, 4},
      {15.5, 15},
      {-0.5, 0},
  };
  drawOnFreshScreen([&] {
    for (const auto& c : cases) {
      // No case expects 9, so a setPixel that left the pixel alone would fail even where the
      // expected colour is 0.
      setPixel(7, 7, 9);
      setPixel(7, 7, c.colour);
      EXPECT_EQ(getPixel(7, 7), c.drawn) << "colour " << c.colour;
    }
  });
}

TEST(Screen, PositionsAreRoundedHalfToEven) {
  const struct {
    double x, y;
    Pixel pixel;
  } cases[] = {
      {2.5, 3.5, {2, 4}},         {2.4999, 3.5001, {2, 4}}, {-0.5, -0.5, {0, 0}},
      {638.5, 478.5, {638, 478}}, {100.6, 0.4, {101, 0}},
  };
  for (const auto& c : cases) {
    drawOnFreshScreen([&] {
      setPixel(c.x, c.y, 12);
      EXPECT_EQ(getPixel(c.pixel.first, c.pixel.second), 12);
    });
    // Comparing the whole screen shows that no neighbour was drawn as well, for instance (3, 4)
    // beside the (2, 4) expected for 2.5, 3.5.
    EXPECT_EQ(pixelsNotZero(), std::set<Pixel>{c.pixel}) << c.x << "," << c.y;
  }
}

// The four corners have different colours, so a read that swaps x and y or takes the wrong corner
// shows up.
TEST(Screen, GetPixelIsMinusOneOffTheScreenAndLeavesTheScreenAlone) {
  drawOnFreshScreen([] {
    setPixel(0, 0, 3);
    setPixel(639, 479, 14);
    setPixel(639, 0, 5);
    setPixel(0, 479, 6);
    const Screen before = screen;
    EXPECT_EQ(getPixel(0, 0), 3);
    EXPECT_EQ(getPixel(639, 479), 14);
    EXPECT_EQ(getPixel(639, 0), 5);
    EXPECT_EQ(getPixel(0, 479), 6);
    for (const auto& [x, y] :
         {Pixel{-1, 0}, Pixel{640, 0}, Pixel{0, 480}, Pixel{0, -1}, Pixel{640, 480}, Pixel{-1, -1}})
      EXPECT_EQ(getPixel(x, y), -1) << x << "," << y;
    // 639.5 rounds to 640.
    EXPECT_EQ(getPixel(639.5, 0), -1);
    EXPECT_EQ(getPixel(-0.5, 0), 3);
    EXPECT_EQ(screen.pixels, before.pixels);
  });
}

// Rows lie one after another in the pixels, so an unchecked (640, 0) would land on (0, 1); the
// empty set rules that out too.
TEST(Screen, SetPixelOffTheScreenDrawsNothing) {
  drawOnFreshScreen([] {
    for (const auto& [x, y] : {Pixel{-1, 0}, Pixel{640, 0}, Pixel{0, 480}, Pixel{0, -1}})
      setPixel(x, y, 15);
  });
  EXPECT_TRUE(pixelsNotZero().empty());
}

TEST(Screen, PositionsFarOffTheScreenAreNotDrawnAndNeverStop) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double far[] = {32767, 32768, 40000, -40000, 1e12, -1e12, 1e300, inf, -inf, nan};
  drawOnFreshScreen([&] {
    for (const double v : far) {
      setPixel(v, 10, 15);
      setPixel(10, v, 15);
      EXPECT_EQ(getPixel(v, 0), -1) << v;
      EXPECT_EQ(getPixel(0, v), -1) << v;
      drawLine(v, v, v, -v, 15);
      // The outline's four edges lie at plus and minus v, all off the screen, although the box
      // surrounds it. fillBox would cover the screen here, so it has no place in this loop.
      drawBox(v, v, -v, -v, 15);
      drawCircle(v, v, 10, 15);
    }
  });
  EXPECT_TRUE(pixelsNotZero().empty());
}

// Both ends are off the screen but the middle crosses it, so a shape may not be dropped just
// because its corners are far away.
TEST(Screen, LinesTowardsFarPositionsDrawTheirPartOnTheScreen) {
  for (const double v : {40000.0, 1e12}) {
    drawOnFreshScreen([&] { drawLine(-v, 7, v, 7, 15); });
    EXPECT_EQ(pixelsNotZero(), rectangle(0, 7, 639, 7)) << v;
    drawOnFreshScreen([&] { fillBox(-v, -v, v, v, 15); });
    EXPECT_EQ(pixelsNotZero().size(), std::size_t{screenWidth * screenHeight}) << v;
  }
}

TEST(Screen, LinesIncludeBothEndsAndAreClipped) {
  drawOnFreshScreen([] { drawLine(3, 4, 3, 4, 15); });
  EXPECT_EQ(pixelsNotZero(), (std::set<Pixel>{{3, 4}}));
  drawOnFreshScreen([] { drawLine(10, 20, 4, 20, 15); });
  EXPECT_EQ(pixelsNotZero(), rectangle(4, 20, 10, 20));
  // The line runs on to (645, 485); only its first five pixels, up to the corner (639, 479), are
  // on the screen.
  drawOnFreshScreen([] { drawLine(635, 475, 645, 485, 15); });
  EXPECT_EQ(pixelsNotZero(),
            (std::set<Pixel>{{635, 475}, {636, 476}, {637, 477}, {638, 478}, {639, 479}}));
  // A shallow line has one pixel in each column, from end to end.
  drawOnFreshScreen([] { drawLine(0, 0, 9, 3, 15); });
  const std::set<Pixel> drawn = pixelsNotZero();
  EXPECT_EQ(drawn.size(), 10u);
  EXPECT_TRUE(drawn.contains({0, 0}) && drawn.contains({9, 3}));
}

TEST(Screen, BoxCornersMayComeInAnyOrder) {
  drawOnFreshScreen([] { drawBox(5, 8, 10, 20, 15); });
  const std::set<Pixel> expected = pixelsNotZero();
  std::set<Pixel> edges = rectangle(5, 8, 10, 20);
  // Removing the strict interior leaves the one-pixel outline, corners included.
  std::erase_if(edges, [](const Pixel& p) {
    return p.first > 5 && p.first < 10 && p.second > 8 && p.second < 20;
  });
  EXPECT_EQ(expected, edges);
  for (const auto& [x1, y1, x2, y2] :
       {std::tuple{10, 20, 5, 8}, std::tuple{10, 8, 5, 20}, std::tuple{5, 20, 10, 8}}) {
    drawOnFreshScreen([&, x1 = x1, y1 = y1, x2 = x2, y2 = y2] { drawBox(x1, y1, x2, y2, 15); });
    EXPECT_EQ(pixelsNotZero(), expected) << x1 << "," << y1 << "-" << x2 << "," << y2;
  }
}

// Edges off the screen are left out, not moved to the border: the left and top edges at -5 vanish,
// leaving column 3 down to row 2 and row 2 across to column 3.
TEST(Screen, BoxesAreClippedEdgeByEdge) {
  drawOnFreshScreen([] { drawBox(-5, -5, 3, 2, 15); });
  EXPECT_EQ(pixelsNotZero(), (std::set<Pixel>{{3, 0}, {3, 1}, {3, 2}, {0, 2}, {1, 2}, {2, 2}}));
}

TEST(Screen, FillBoxIsClippedToTheScreen) {
  const struct {
    double x1, y1, x2, y2;
    std::set<Pixel> filled;
  } cases[] = {
      {-5, -5, 3, 2, rectangle(0, 0, 3, 2)},
      {700, 500, 630, 470, rectangle(630, 470, 639, 479)},
      {20, 30, 10, 25, rectangle(10, 25, 20, 30)},
      {4, 4, 4, 4, rectangle(4, 4, 4, 4)},
      {-10, 5, -1, 9, {}},
      {640, 0, 700, 479, {}},
  };
  for (const auto& c : cases) {
    drawOnFreshScreen([&] { fillBox(c.x1, c.y1, c.x2, c.y2, 21); });
    EXPECT_EQ(pixelsNotZero(), c.filled) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    if (!c.filled.empty()) {
      // An empty set has no first element to dereference, hence the condition. Colour 21 must have
      // been capped to 15 here as well.
      const auto [x, y] = *c.filled.begin();
      EXPECT_EQ(screen.at(x, y), 15);
    }
  }
}

TEST(Screen, APaletteEntryRecoloursItsPixelsWithoutChangingThem) {
  drawOnFreshScreen([] {
    fillBox(0, 0, 99, 99, 5);
    fillBox(100, 0, 199, 99, 6);
    const Screen before = screen;
    // A packed entry holds its first level in the low byte, the second times 256 and the third
    // times 65536, so this is {0, 0, 50}.
    setPaletteEntry(5, 65536 * 50);
    EXPECT_EQ(screen.palette[5], (PaletteEntry{0, 0, 50}));
    EXPECT_EQ(screen.pixels, before.pixels);
    setPaletteEntry(6, 63 + 256 * 1 + 65536 * 2);
    EXPECT_EQ(screen.palette[6], (PaletteEntry{63, 1, 2}));
    // -1 is accepted and leaves the entry as it was.
    setPaletteEntry(6, -1);
    EXPECT_EQ(screen.palette[6], (PaletteEntry{63, 1, 2}));
    resetPalette();
    EXPECT_EQ(screen.palette, defaultPalette);
    EXPECT_EQ(screen.palette[5], (PaletteEntry{42, 0, 42}));
    EXPECT_EQ(screen.pixels, before.pixels);
  });
}

// The index must be 0 to 15, even with -1 as the value, and each of the three levels at most 63.
// In 0x3f3f40 only the low byte, 64, is too large; -2 has no special meaning as -1 has.
TEST(Screen, PaletteEntryFailures) {
  const struct {
    int index;
    std::int32_t packed;
  } cases[] = {
      {16, 0},         {-1, 0},        {16, -1}, {0, 64},      {0, 64 * 256},
      {0, 64 * 65536}, {15, 0x3f3f40}, {0, -2},  {0, 1 << 24},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(
        stopsWithFailure("Illegal function call", [&] { setPaletteEntry(c.index, c.packed); }))
        << c.index << ": " << c.packed;
  drawOnFreshScreen([] {
    setPaletteEntry(15, 0x3f3f3f);
    setPaletteEntry(0, 0);
  });
}

TEST(Screen, SetUpClearsThePixelsAndThePalette) {
  drawOnFreshScreen([] {
    fillBox(0, 0, 639, 479, 9);
    setPaletteEntry(3, 0);
    setTextColour(4);
    moveTextCursor(30, 40);
    // A new grid clears the pixels, palette and cursor but keeps the text colour; setScreenMode
    // below also puts that back to 15.
    setTextGrid(80, 60);
    EXPECT_EQ(screen.palette, defaultPalette);
    EXPECT_EQ(textState().row, 1);
    EXPECT_EQ(textState().column, 1);
    EXPECT_EQ(textState().colour, 4);
    EXPECT_TRUE(pixelsNotZero().empty());

    // The grid change has already emptied the screen, so it is filled again to give setScreenMode
    // something to clear.
    fillBox(0, 0, 639, 479, 9);
    setTextColour(4);
    setScreenMode();
    EXPECT_EQ(textState().colour, 15);
    EXPECT_EQ(textState().row, 1);
    EXPECT_TRUE(pixelsNotZero().empty());
  });
  EXPECT_TRUE(stopsWithFailure("Illegal function call", [] { setTextGrid(80, 25); }));
}

// A watcher that sees the write count standing still takes the pixels for unchanged, and one
// that sees a row's mark standing still takes that row for unchanged, so every operation that
// changes a pixel must move the count and the mark of the pixel's row.
TEST(Screen, EveryOperationThatChangesPixelsMovesTheWriteCountAndItsRowsMarks) {
  std::vector<std::uint32_t> image(imageBytes(8, 8) / 4 + 1);
  const struct {
    const char* what;
    void (*draw)(ImageBuffer buffer);
  } cases[] = {
      {"setPixel", [](ImageBuffer) { setPixel(10, 10, 3); }},
      {"drawLine", [](ImageBuffer) { drawLine(0, 0, 50, 20, 4); }},
      {"drawBox", [](ImageBuffer) { drawBox(5, 5, 40, 30, 5); }},
      {"fillBox", [](ImageBuffer) { fillBox(5, 5, 40, 30, 6); }},
      {"drawCircle", [](ImageBuffer) { drawCircle(100, 100, 30, 7); }},
      {"an arc",
       [](ImageBuffer) {
         drawCircle(100, 100, 30, 7, CircleArc{0, 1});
       }},
      {"printText", [](ImageBuffer) { printText("A", false); }},
      {"a scroll",
       [](ImageBuffer) {
         for (int row = 0; row < 40; ++row) printText("", true);
       }},
      {"clearScreen", [](ImageBuffer) { clearScreen(); }},
      {"putImage", [](ImageBuffer buffer) { putImage(200, 200, buffer, PutVerb::Xor); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetDisplay();
    setScreenMode();
    // The background must not be 0, or clearScreen would change nothing and the case would prove
    // nothing. The square of 9 gives putImage something to combine: 9 xor 1 is 8, a visible
    // change.
    fillBox(0, 0, 639, 479, 1);
    setTextColour(15);
    moveTextCursor(30, 1);
    fillBox(0, 0, 7, 7, 9);
    captureRect(0, 0, 7, 7, image);
    const Pixels before = screen.pixels;
    // Taken after the set-up, whose own writes have already moved the count and marked rows.
    const std::uint64_t writes = screenWrites();
    c.draw(image);
    ASSERT_NE(screen.pixels, before) << "the case changes no pixel";
    EXPECT_NE(screenWrites(), writes);
    // Only rows whose pixels differ need a newer mark; a mark on an unchanged row is allowed.
    for (int y = 0; y < screenHeight; ++y) {
      const auto row = static_cast<std::ptrdiff_t>(y * screenWidth);
      if (!std::equal(screen.pixels.begin() + row, screen.pixels.begin() + row + screenWidth,
                      before.begin() + row)) {
        EXPECT_GT(lastWriteOfRow(y), writes) << "row " << y << " changed unmarked";
      }
    }
  }
}

}  // namespace
