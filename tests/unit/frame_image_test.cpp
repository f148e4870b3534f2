// How the window lays out and paints the screen: a whole-number enlargement, centred, in the
// palette's colours, with the pointer over it.
#include "live/frame_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "live/pointer_sprite.h"

namespace {

constexpr std::uint32_t marker = 0x12345678;  // window pixels that must stay untouched

// The scale is the smaller of the two whole quotients, but at least 1, and half of what remains
// goes to the left and top. For 1300 x 980 both quotients are 2, leaving 20 pixels each way and so
// offsets of 10.
TEST(ScreenLayout, TheLargestWholeScaleThatFitsCentred) {
  struct Case {
    int width, height;
    ScreenLayout expected;
  };
  // In 1279 x 2000 the width is one pixel short of scale 2, and the odd remainder of 639 halves to
  // 319. In 600 x 400 the scale stays 1 and the offsets turn negative, (600 - 640) / 2 = -20,
  // which cuts the screen off evenly at both sides.
  const Case cases[] = {
      {640, 480, {1, 0, 0}},       {1280, 960, {2, 0, 0}},     {1300, 980, {2, 10, 10}},
      {1920, 1080, {2, 320, 60}},  {1500, 800, {1, 430, 160}}, {3840, 2160, {4, 640, 120}},
      {1279, 2000, {1, 319, 760}}, {600, 400, {1, -20, -40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(layoutFor(c.width, c.height), c.expected);
  }
}

TEST(ScreenLayout, ANewWindowFitsTheDesktopWithItsDecorations) {
  struct Case {
    int width, height, scale;
  };
  // Room is kept for the decorations, so an exact fit is not enough: 1280 x 1024 could hold 1280 x
  // 960 but gets scale 1. A width of 1290 is still too tight for scale 2, while 1310 is enough.
  // Desktops smaller than the screen still get 1.
  const Case cases[] = {{1920, 1040, 2}, {1920, 1080, 2}, {1366, 728, 1},  {1280, 1024, 1},
                        {1600, 1200, 2}, {2560, 1400, 2}, {3840, 2120, 4}, {1310, 1024, 2},
                        {1290, 1024, 1}, {800, 600, 1},   {600, 400, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(windowScaleFor(c.width, c.height), c.scale);
  }
}

TEST(ScreenLayout, WindowPositionsGiveTheScreenPixelUnderThemOrTheNearestEdge) {
  // Scale 2 with the screen starting at (10, 6), so it covers x 10 to 1289 and y 6 to 965.
  // Position (-50, 500) clamps to column 0 and gives row (500 - 6) / 2 = 247.
  const ScreenLayout layout{2, 10, 6};
  struct Case {
    int x, y;
    ScreenPixel expected;
  };
  const Case cases[] = {
      {10, 6, {0, 0}},         {11, 7, {0, 0}},      {12, 8, {1, 1}},
      {0, 0, {0, 0}},          {9, 5, {0, 0}},       {1289, 965, {639, 479}},
      {1290, 966, {639, 479}}, {-50, 500, {0, 247}}, {700, -3, {345, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(screenPixelAt(layout, c.x, c.y), c.expected);
  }
}

// A level of 63 must reach 255, so levels scale by 255 / 63: 21 becomes 0x55, 42 becomes 0xaa and
// 1 becomes 4. Red, green and blue follow the opaque alpha byte from high to low.
TEST(FrameImage, SixBitLevelsSpreadOverEightBits) {
  EXPECT_EQ(displayedColour({0, 0, 0}), 0xff000000u);
  EXPECT_EQ(displayedColour({63, 63, 63}), 0xffffffffu);
  EXPECT_EQ(displayedColour({63, 0, 21}), 0xffff0055u);
  EXPECT_EQ(displayedColour({42, 21, 1}), 0xffaa5504u);
}

// A screen where neighbouring pixels differ, so a misplaced copy shows.
Frame patternFrame() {
  Frame frame;
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) {
      // The index moves by 3 to the right and by 5 downwards, modulo 16, so a copy that is off by
      // one pixel either way changes the colour.
      frame.pixels[static_cast<std::size_t>(y * screenWidth + x)] =
          static_cast<std::uint8_t>((x * 3 + y * 5) % 16);
    }
  }
  return frame;
}

// A window's pixels, filled with the marker so that whatever painting leaves alone can be
// recognised. The image points into this vector, so the object must outlive its use.
struct PaintedWindow {
  int width, height;
  std::vector<std::uint32_t> pixels;

  PaintedWindow(int w, int h)
      : width(w), height(h), pixels(static_cast<std::size_t>(w * h), marker) {}
  WindowImage image() { return {pixels.data(), width, width, height}; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

TEST(FrameImage, EveryScreenPixelBecomesASquareAndTheBordersAreLeftAlone) {
  const Frame frame = patternFrame();
  struct Case {
    int width, height;
  };
  // Whole factors 1 to 4 and beyond, centred with borders, and windows smaller than the screen.
  const Case cases[] = {{640, 480},   {1300, 980}, {1925, 1444}, {2563, 1921},
                        {3205, 2405}, {600, 400},  {700, 300}};
  // Some windows leave odd borders: 1925 is 3 * 640 + 5, so 2 pixels stay at the left and 3 at the
  // right. At 700 x 300 there are side borders of 30 while 90 rows are cut off at the top and at
  // the bottom.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const ScreenLayout layout = layoutFor(c.width, c.height);
    PaintedWindow window(c.width, c.height);
    paintFrame(frame, {}, layout, window.image());
    // Wrong pixels are counted and checked once, because a failing expectation for each of several
    // million pixels would flood the output.
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // With a negative offset the window's first pixel lies inside the screen: at 600 x 400, x
        // = 0 gives sx = 20.
        const int sx = x - layout.left, sy = y - layout.top;
        const bool onScreen = sx >= 0 && sy >= 0 && sx < layout.scale * screenWidth &&
                              sy < layout.scale * screenHeight;
        const std::uint32_t expected =
            onScreen ? displayedColour(frame.palette[frame.pixels[static_cast<std::size_t>(
                           sy / layout.scale * screenWidth + sx / layout.scale)]])
                     : marker;
        if (window.at(x, y) != expected) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(FrameImage, ThePaletteGivesTheColours) {
  Frame frame;
  frame.pixels[0] = 5;
  frame.palette[5] = {0, 0, 50};
  PaintedWindow window(640, 480);
  paintFrame(frame, {}, layoutFor(640, 480), window.image());
  EXPECT_EQ(window.at(0, 0), displayedColour({0, 0, 50}));
  // Index 0 was not changed, so its neighbour still shows the default palette.
  EXPECT_EQ(window.at(1, 0), displayedColour(defaultPalette[0]));
}

// The colour the pointer gives a screen pixel, or the screen's own black where it leaves it.
std::uint32_t pointerColour(int column, int row) {
  switch (pointerDot(column, row)) {
    case PointerDot::outline:
      return 0xff000000;
    case PointerDot::body:
      return 0xffffffff;
    default:
      return displayedColour(defaultPalette[0]);
  }
}

TEST(FrameImage, TheShownPointerIsDrawnEnlargedWithItsTipAtItsPixel) {
  Frame frame;
  frame.pointerVisible = true;
  // Twice 640 x 480 plus these offsets on both sides makes the 1288 x 964 window. The tip's square
  // therefore starts at x = 4 + 200 and y = 2 + 100.
  const ScreenLayout layout{2, 4, 2};
  PaintedWindow window(1288, 964);
  const ScreenPixel tip{100, 50};
  paintFrame(frame, tip, layout, window.image());
  for (int row = 0; row < pointerHeight; ++row) {
    for (int column = 0; column < pointerWidth; ++column) {
      const int x = layout.left + (tip.x + column) * 2, y = layout.top + (tip.y + row) * 2;
      SCOPED_TRACE(testing::Message() << "arrow dot (" << column << ", " << row << ")");
      // Two opposite corners of the 2 x 2 square are read, so a dot drawn at single size fails.
      EXPECT_EQ(window.at(x, y), pointerColour(column, row));
      EXPECT_EQ(window.at(x + 1, y + 1), pointerColour(column, row));
    }
  }
  // The loop takes its expectations from pointerDot itself and would pass with an empty arrow, so
  // two dots are pinned here.
  EXPECT_EQ(pointerDot(0, 0), PointerDot::outline) << "the tip";
  EXPECT_EQ(pointerDot(1, 2), PointerDot::body);
}

TEST(FrameImage, ThePointerStopsAtTheScreensEdgeAndAHiddenOneIsNotDrawn) {
  Frame frame;
  frame.pointerVisible = true;
  // The screen covers x 10 to 649 and y 10 to 489, so column 650 and row 490 are the first border
  // pixels the clipped arrow could spill into.
  const ScreenLayout layout{1, 10, 10};
  PaintedWindow window(660, 500);
  paintFrame(frame, {638, 478}, layout, window.image());
  EXPECT_EQ(window.at(10 + 638, 10 + 478), 0xff000000u) << "the tip";
  EXPECT_EQ(window.at(10 + 639, 10 + 479), 0xff000000u) << "the outline below the tip";
  for (int y = 0; y < window.height; ++y) EXPECT_EQ(window.at(650, y), marker);
  for (int x = 0; x < window.width; ++x) EXPECT_EQ(window.at(x, 490), marker);

  frame.pointerVisible = false;
  PaintedWindow hidden(640, 480);
  paintFrame(frame, {100, 50}, layoutFor(640, 480), hidden.image());
  // With the tip at (100, 50) this is arrow dot (1, 2), part of the white body, so it would show
  // if the hidden pointer were drawn.
  EXPECT_EQ(hidden.at(101, 52), displayedColour(defaultPalette[0]));
}

}  // namespace
