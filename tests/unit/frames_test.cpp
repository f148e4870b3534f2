/*
 * Compares frames, field boxes, shading and button faces with a computed picture, pixel by pixel
 * over the entire screen. Small helpers work out from a rectangle's corners which ring a pixel
 * lies on and what colour belongs there, and the tests draw on a fresh screen and then walk over
 * it. Frame and shading tests first fill the screen with a background colour to expose stray
 * drawing. Button tests rely on the order the drawing needs: widget table first, then the caption,
 * then the face over it.
 */
#include "widgets/frames.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "services/mouse.h"
#include "services/screen.h"
#include "services/text.h"
#include "state/widget_table.h"
#include "support/service_checks.h"
#include "widgets/button_face.h"

namespace {

// A colour no frame uses, so that pixels left alone show.
constexpr int background = 5;

// Both corners belong to the rectangle, so 144 to 480 is 337 pixels wide.
struct Rect {
  int x1, y1, x2, y2;
};
constexpr Rect dialogRect{144, 132, 480, 389};

// The ring is one pixel thick. The range tests on the other axis keep the lines from running on
// past the corners.
bool onOuterRing(const Rect& r, int x, int y) {
  const bool inX = x >= r.x1 && x <= r.x2, inY = y >= r.y1 && y <= r.y2;
  return (inX && (y == r.y1 || y == r.y2)) || (inY && (x == r.x1 || x == r.x2));
}

Rect innerOf(const Rect& r) {
  return {r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1};
}

bool inside(const Rect& r, int x, int y) {
  return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

// The screen after shading r over the background: the outer ring black, inside it the colour
// the test expects there, the background elsewhere.
void expectShaded(const Rect& r, const std::function<int(int x, int y)>& shadedColour,
                  const std::string& what) {
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x) {
      int expected = background;
      if (onOuterRing(r, x, y)) {
        expected = 0;
      } else if (inside(r, x, y)) {
        expected = shadedColour(x, y);
      }
      // A fatal assertion leaves just this helper, at the first wrong pixel, and the calling test
      // goes on.
      ASSERT_EQ(screen.at(x, y), expected) << what << x << "," << y;
    }
}

// What a frame makes of a pixel: light on the top row and the left column, dark on the rest of
// the outer ring, grey on the inner ring; -1 where it draws nothing.
int framePixel(const Rect& r, int x, int y, int light, int dark) {
  // The top and left tests win at the shared corners, so top right and bottom left are light and
  // of the four corners just the bottom right one is dark.
  if (onOuterRing(r, x, y)) return (y == r.y1 || x == r.x1) ? light : dark;
  if (onOuterRing(innerOf(r), x, y)) return 7;
  return -1;
}

void expectFrame(const Rect& r, int light, int dark, const std::string& what) {
  int wrong = 0;
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x) {
      const int drawn = framePixel(r, x, y, light, dark);
      const int expected = drawn < 0 ? background : drawn;
      // At most five wrong pixels are reported one by one; the total is checked after the loop.
      if (screen.at(x, y) != expected && ++wrong <= 5)
        ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << int(screen.at(x, y))
                      << ", expected " << expected;
    }
  EXPECT_EQ(wrong, 0) << what;
}

TEST(Frames, RaisedAndSunkenOnTheDialogRectangle) {
  struct Case {
    int x, y, raised, sunken;
  };
  // Raised and sunken swap 15 and 8 and share the grey inner ring. The points cover the corners,
  // the edges, the inner ring and the pixels just inside and just outside the frame, as literal
  // values that do not depend on framePixel.
  const Case cases[] = {
      {144, 132, 15, 8}, {480, 132, 15, 8}, {144, 389, 15, 8}, {480, 389, 8, 15}, {300, 389, 8, 15},
      {480, 200, 8, 15}, {300, 132, 15, 8}, {144, 300, 15, 8}, {145, 133, 7, 7},  {479, 388, 7, 7},
      {300, 133, 7, 7},  {145, 300, 7, 7},  {479, 133, 7, 7},  {145, 388, 7, 7},  {300, 388, 7, 7},
      {479, 300, 7, 7},  {146, 134, 5, 5},  {478, 387, 5, 5},  {143, 132, 5, 5},  {481, 389, 5, 5},
      {300, 131, 5, 5},  {300, 390, 5, 5},
  };
  for (const bool raised : {true, false}) {
    drawOnFreshScreen([&] {
      fillBox(0, 0, 639, 479, background);
      if (raised) {
        drawRaisedFrame(144, 132, 480, 389);
      } else {
        drawSunkenFrame(144, 132, 480, 389);
      }
      for (const Case& c : cases)
        EXPECT_EQ(getPixel(c.x, c.y), raised ? c.raised : c.sunken)
            << (raised ? "raised " : "sunken ") << c.x << "," << c.y;
    });
    if (raised) {
      expectFrame(dialogRect, 15, 8, "raised");
    } else {
      expectFrame(dialogRect, 8, 15, "sunken");
    }
  }
}

TEST(Frames, FieldBoxFillsInsideTheOuterRing) {
  // The field of label line 3, as the field editor passes it.
  const int r = 3;
  drawOnFreshScreen([&] {
    fillBox(0, 0, 639, 479, background);
    fillFieldBox(305, 16 * r + 117, 463, 16 * r + 131);
  });
  const Rect box{306, 16 * r + 118, 462, 16 * r + 130};
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x)
      ASSERT_EQ(screen.at(x, y), inside(box, x, y) ? 15 : background) << x << "," << y;
}

TEST(Frames, ShadeExchangesEveryColourForItsXorWith7) {
  const Rect r{100, 100, 163, 120};
  drawOnFreshScreen([&] {
    fillBox(0, 0, 639, 479, background);
    // Vertical lines give column x the colour x % 16, so the 64 columns hold the sixteen colours
    // four times and each colour also occurs inside the ring, where the exchange can be seen.
    // Column 104 goes from 8 to 15, for example.
    for (int x = r.x1; x <= r.x2; ++x) drawLine(x, r.y1, x, r.y2, x % 16);
    shadeRect(r.x1, r.y1, r.x2, r.y2);
  });
  expectShaded(
      r, [](int x, int) { return (x % 16) ^ 7; }, "");
}

// Exchanging with 7 undoes itself: the caption goes 15, 8, 15 and the field 0, 7, 0. The ring is
// set to black both times, so what it held before is lost.
TEST(Frames, ShadeTwiceGivesTheCaptionBackButKeepsTheRingBlack) {
  const Rect r{100, 100, 200, 130};
  std::set<std::pair<int, int>> caption;
  drawOnFreshScreen([&] {
    fillBox(0, 0, 639, 479, background);
    fillBox(r.x1, r.y1, r.x2, r.y2, 0);
    setTextColour(15);
    moveTextCursor(15, 15);
    printText("AB", false);
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x)
        if (screen.at(x, y) == 15) caption.insert({x, y});
    // Without caption pixels the loop below would check nothing but the plain field.
    ASSERT_FALSE(caption.empty());
    // The second round shades the result of the first, so nothing may be redrawn between the two.
    for (const auto& [shaded, captionColour, fieldColour] :
         {std::tuple{1, 8, 7}, std::tuple{2, 15, 0}}) {
      shadeRect(r.x1, r.y1, r.x2, r.y2);
      expectShaded(
          r,
          [&, captionColour = captionColour, fieldColour = fieldColour](int x, int y) {
            return caption.contains({x, y}) ? captionColour : fieldColour;
          },
          "shaded " + std::to_string(shaded) + ": ");
    }
  });
}

// Valid after buildWidgetTable has run, since the corners come from the shared table.
Rect widgetRect(int index) {
  const Widget& w = widgetTable[index];
  return {w.x1, w.y1, w.x2, w.y2};
}

TEST(ButtonFace, QuitItemAfterItsCaption) {
  const auto caption = captionPixels(28, 30, "BAIGTI");
  drawOnFreshScreen([] {
    buildWidgetTable();
    setTextColour(7);
    moveTextCursor(28, 30);
    printText("BAIGTI", true);
    drawButtonFace(20);
  });
  const Rect r = widgetRect(20);
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x) {
      int expected = framePixel(r, x, y, 15, 8);
      // The caption was printed in 7 on black and ends up black on a face of 7. Outside the button
      // the fresh screen is still 0.
      if (expected < 0) expected = inside(r, x, y) && !caption.contains({x, y}) ? 7 : 0;
      ASSERT_EQ(screen.at(x, y), expected) << x << "," << y;
    }
}

// A button of each size with its caption, as the menu and the dialog draw them.
struct FaceCase {
  // The row and column are text cells, not pixels; they must place the caption within the button
  // of that index.
  int index, row, column;
  const char* caption;
};
const FaceCase faces[] = {
    {11, 46, 20, "Vykdyk"}, {12, 46, 34, "Atsauk"},        {13, 46, 48, "Pradines"},
    {14, 44, 20, "PSET"},   {15, 44, 31, "XOR"},           {16, 44, 41, "AND"},
    {17, 44, 52, "OR"},     {18, 20, 30, "APIE PROGRAMA"}, {19, 24, 30, "PIESIMO SAVYBES"},
    {20, 28, 30, "BAIGTI"},
};

void drawCaptionedFace(const FaceCase& f) {
  buildWidgetTable();
  setTextColour(7);
  moveTextCursor(f.row, f.column);
  printText(f.caption, false);
  drawButtonFace(f.index);
}

TEST(ButtonFace, PressMovesTheInteriorDownAndReleaseRestoresTheFace) {
  for (const FaceCase& f : faces) {
    drawOnFreshScreen([&] {
      drawCaptionedFace(f);
      // A copy of the whole screen, taken before the press, serves as the reference for both the
      // moved interior and the restored face.
      const Screen face = screen;
      const Rect r = widgetRect(f.index);
      pressButton(f.index);
      for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x) {
          int expected = framePixel(r, x, y, 8, 15);
          // The interior inside both rings moves down by one row. Its first row therefore shows
          // the grey of the inner ring above it: for item 20, whose top is 208, row 210 shows what
          // row 209 held.
          if (expected < 0) expected = inside(r, x, y) ? face.at(x, y - 1) : face.at(x, y);
          ASSERT_EQ(screen.at(x, y), expected) << "pressed " << f.index << ": " << x << "," << y;
        }
      releaseButton(f.index);
      EXPECT_EQ(screen.pixels, face.pixels) << "released " << f.index;
    });
  }
}

TEST(ButtonFace, ClickKeepsTheButtonDownWithThePointerShownWhileHeld) {
  struct Seen {
    bool pointerShown;
    int corner;  // top-left pixel: 15 raised, 8 sunken
  };
  std::vector<Seen> seen;
  TestBackend b;
  // The button is held for three readings and released in the fourth. The pointer leaves the
  // button in the third, which must not let the button come up early.
  b.readings = {{1, 300, 220}, {1, 300, 220}, {1, 10, 10}, {0, 10, 10}};
  // Each poll records the state the user would see while the click waits; (224, 208) is the
  // top-left corner of item 20.
  b.onPoll = [&](TestBackend&) { seen.push_back({pointerVisible(), screen.at(224, 208)}); };
  onFreshScreen(b, [&] {
    drawCaptionedFace(faces[9]);
    const Screen face = screen;
    mouseShow();  // the dialog polls with the pointer shown
    clickButton(20);
    EXPECT_FALSE(pointerVisible());
    EXPECT_EQ(screen.pixels, face.pixels);
    // One poll for each reading shows that the wait ends with the release and not before.
    EXPECT_EQ(seen.size(), 4u);
    for (const Seen& s : seen) {
      EXPECT_TRUE(s.pointerShown);
      EXPECT_EQ(s.corner, 8);
    }
    // Again at once, with no button down: one poll, a brief flash, the same face.
    clickButton(20);
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_FALSE(pointerVisible());
    EXPECT_EQ(screen.pixels, face.pixels);
  });
}

}  // namespace
