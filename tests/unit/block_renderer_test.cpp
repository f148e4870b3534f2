#include "render/block_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "render/reference/block_walk.h"
#include "render/reference/evaluate_point.h"
#include "render/reference/reference_engine.h"
#include "services/mouse.h"
#include "services/screen.h"
#include "state/view_parameters.h"
#include "support/screen_fixture.h"

namespace {

using Corner = std::pair<float, float>;

std::uint64_t fingerprint(const Screen& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (const std::uint8_t p : s.pixels) h = (h ^ p) * 1099511628211ull;
  return h;
}

// Renders the whole picture and returns the root blocks, seen through the cursor at each poll.
std::vector<Corner> renderRecordingRootBlocks(TestBackend& b, RenderCursor& cursor) {
  std::vector<Corner> roots;
  b.onPoll = [&](TestBackend&) {
    const Corner c{cursor.x, cursor.y};
    if (roots.empty() || roots.back() != c) roots.push_back(c);
  };
  renderView(cursor, 16);
  b.onPoll = nullptr;
  return roots;
}

TEST(BlockRenderer, DefaultPicture) {
  TestBackend b;
  onFreshScreen(b, [&] {
    setPixel(0, 475, 9);  // below the picture: must stay
    RenderCursor cursor;
    const auto roots = renderRecordingRootBlocks(b, cursor);
    std::vector<Corner> expected;
    for (float y = 0; y < 460; y += 94)
      for (float x = 0; x < 600; x += 94) expected.push_back({x, y});
    EXPECT_EQ(roots.size(), 35u);
    EXPECT_EQ(roots, expected);
    // Complete: the cursor is past the window and nothing was interrupted.
    EXPECT_EQ(cursor.x, 0);
    EXPECT_EQ(cursor.y, 470);
    EXPECT_EQ(viewParameters.abortFlag, 0);
    EXPECT_EQ(viewParameters.colourFactor, 0.32f);

    EXPECT_EQ(getPixel(0, 0), 0);       // c = (-2, -1) escapes at once
    EXPECT_EQ(getPixel(480, 230), 15);  // c = 0 is inside the set
    // The last block's bottom right pixel, beyond the window, shows its own point's colour.
    const float lastColour = colourOfCount(escapeCount(pixelToPlane(639, 469), viewParameters));
    EXPECT_EQ(getPixel(639, 469), std::min(static_cast<int>(lastColour), 15));
    EXPECT_EQ(getPixel(0, 475), 9);
    for (int y = 470; y < 480; ++y)
      for (int x = 1; x < 640; ++x) ASSERT_EQ(screen.at(x, y), 0) << x << "," << y;
    // The picture reaches the screen's right edge (the last blocks overhang the window).
    bool rightEdgeDrawn = false;
    for (int y = 0; y < 470; ++y) rightEdgeDrawn |= screen.at(639, y) != 0;
    EXPECT_TRUE(rightEdgeDrawn);
    // A guard against any change of the picture's pixels.
    EXPECT_EQ(fingerprint(screen), 4346505355626721034u) << "fingerprint " << fingerprint(screen);
  });
}

TEST(BlockRenderer, RowsStartAtTheWindowsLeftColumn) {
  TestBackend b;
  onFreshScreen(b, [&] {
    viewParameters.screenX1 = 100;
    viewParameters.screenY1 = 30;
    RenderCursor cursor{100, 30};
    const auto roots = renderRecordingRootBlocks(b, cursor);
    ASSERT_EQ(roots.size(), 6u * 5u);
    for (std::size_t i = 0; i < roots.size(); ++i) {
      EXPECT_EQ(roots[i].first, 100 + 94 * float(i % 6));
      EXPECT_EQ(roots[i].second, 30 + 94 * float(i / 6));
    }
  });
}

TEST(BlockRenderer, NothingHappensWhenTheCursorIsPastOrTheViewUnusable) {
  struct Case {
    const char* what;
    RenderCursor cursor;
    void (*change)();
  };
  const Case cases[] = {
      {"cursor past in x", {600, 0}, [] {}},
      {"cursor past in y", {0, 460}, [] {}},
      {"iteration limit 0", {0, 0}, [] { viewParameters.iterationLimit = 0; }},
      {"zero width",
       {0, 0},
       [] {
         viewParameters.screenX2 = 0;
         viewParameters.screenX1 = 0;
       }},
      {"zero height",
       {0, 0},
       [] {
         viewParameters.screenY2 = 5;
         viewParameters.screenY1 = 5;
       }},
  };
  for (const Case& c : cases) {
    TestBackend b;
    onFreshScreen(b, [&] {
      c.change();
      viewParameters.abortFlag = 1;
      viewParameters.drawMode = "XOR   ";
      fillBox(0, 0, 639, 479, 5);
      const auto before = screen.pixels;
      const ViewParameters was = viewParameters;
      const int visibility = pointerVisibilityCount();
      RenderCursor cursor = c.cursor;
      renderView(cursor, 16);
      EXPECT_EQ(screen.pixels, before) << c.what;
      EXPECT_EQ(viewParameters.abortFlag, 1) << c.what;
      EXPECT_EQ(viewParameters.drawMode, was.drawMode) << c.what;
      EXPECT_EQ(viewParameters.colourFactor, was.colourFactor) << c.what;
      EXPECT_EQ(pointerVisibilityCount(), visibility) << c.what;
      EXPECT_EQ(cursor.x, c.cursor.x) << c.what;
      EXPECT_EQ(cursor.y, c.cursor.y) << c.what;
      EXPECT_EQ(b.polls, 0) << c.what;
    });
  }
}

TEST(BlockRenderer, AKeyInterruptsAndTheNextCallResumesAtTheInterruptedBlock) {
  TestBackend reference;
  std::uint64_t whole = 0;
  onFreshScreen(reference, [&] {
    RenderCursor cursor;
    renderView(cursor, 16);
    whole = fingerprint(screen);
  });

  for (const int atPoll : {1, 2, 500, 3000}) {
    TestBackend b;
    onFreshScreen(b, [&] {
      RenderCursor cursor;
      Corner interruptedAt;
      b.onPoll = [&](TestBackend& t) {
        if (t.polls != atPoll) return;
        t.keys.push("x");
        interruptedAt = {cursor.x, cursor.y};
      };
      renderView(cursor, 16);
      EXPECT_EQ(viewParameters.abortFlag, 1) << atPoll;
      EXPECT_EQ(Corner(cursor.x, cursor.y), interruptedAt) << atPoll;
      EXPECT_TRUE(b.keys.empty()) << "the key is taken by the poll";
      const int pollsBefore = b.polls;
      renderView(cursor, 16);
      EXPECT_GT(b.polls, pollsBefore);
      EXPECT_EQ(viewParameters.abortFlag, 0);
      EXPECT_EQ(cursor.y, 470);
      EXPECT_EQ(fingerprint(screen), whole) << "interrupted at poll " << atPoll;
    });
  }
}

TEST(BlockRenderer, AHeldButtonIsWaitedForAndTheBlockStillFinishes) {
  TestBackend b;
  onFreshScreen(b, [&] {
    // A view far outside the set: every perimeter is uniform, so the first block fills itself.
    viewParameters.planeXMin = 10;
    viewParameters.planeXMax = 11;
    viewParameters.iterationLimit = 16;  // one pass gives colour 1
    b.readings = {{1, 5, 5}, {1, 5, 5}, {1, 5, 5}, {0, 7, 8}};
    RenderCursor cursor;
    renderView(cursor, 16);
    EXPECT_EQ(viewParameters.abortFlag, 1);
    EXPECT_EQ(b.polls, 4) << "the poll, two more while held, one at the release";
    EXPECT_TRUE(pointerVisible()) << "the release wait shows the pointer";
    EXPECT_EQ(cursor.x, 0);
    EXPECT_EQ(cursor.y, 0);
    // The first root block is complete, the next one untouched.
    for (int y = 0; y < 94; ++y)
      for (int x = 0; x < 94; ++x) ASSERT_EQ(screen.at(x, y), 1) << x << "," << y;
    EXPECT_EQ(screen.at(94, 0), 0);
  });
}

// A view whose perimeter colours differ, so that a block of size 4 splits into single pixels.
TEST(BlockRenderer, ABlockOfFourSplitsIntoItsFourInnerPixelsInOrder) {
  TestBackend b;
  onFreshScreen(b, [&] {
    auto& v = viewParameters;
    v.iterationLimit = 16;
    v.colourFactor = 1;
    // Columns 0 to 3 give c = 0.3, 0.55, 0.8, 1.05: 12, 4, 3 and 2 passes, so the block splits
    // and no inner pixel takes the colour 7 it starts with.
    v.planeXMin = 0.3;
    v.planeYMin = 0;
    v.scaleX = 0.25;
    v.scaleY = 0;
    v.screenX1 = 0;
    v.screenY1 = 0;
    fillBox(0, 0, 10, 10, 7);
    std::vector<Corner> changed;
    b.onPoll = [&](TestBackend&) {
      for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 2; ++x) {
          const Corner p{float(x), float(y)};
          bool seen = false;
          for (const Corner& q : changed) seen |= q == p;
          if (!seen && screen.at(x, y) != 7) changed.push_back(p);
        }
    };
    renderBlock(0, 0, 4);
    b.onPoll(b);
    const std::vector<Corner> order{{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    EXPECT_EQ(changed, order);
    EXPECT_EQ(b.polls, 5) << "the block and each of its four children poll";
  });
}

TEST(BlockRenderer, AUniformBlockInXorModeShowsCombinedColoursOnlyAtItsTopAndLeft) {
  TestBackend b;
  onFreshScreen(b, [&] {
    auto& v = viewParameters;
    v.planeXMin = 10;  // far outside the set: one pass everywhere
    v.planeXMax = 11;
    v.iterationLimit = 16;  // colour 1
    v.drawMode = "XOR";
    fillBox(0, 0, 639, 479, 5);
    v.colourFactor = 1;
    computeScales();
    renderBlock(0, 0, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        ASSERT_EQ(screen.at(x, y), (x == 0 || y == 0) ? (5 ^ 1) : 1) << x << "," << y;
    EXPECT_EQ(screen.at(10, 10), 5);
  });
}

TEST(BlockRenderer, AUniformBlockInsideTheSetIsFilledWithWhite) {
  TestBackend b;
  onFreshScreen(b, [&] {
    auto& v = viewParameters;
    v.planeXMin = -0.1;  // a small window around c = 0, wholly inside the set
    v.planeXMax = 0.1;
    v.planeYMin = -0.1;
    v.planeYMax = 0.1;
    RenderCursor cursor;
    renderView(cursor, 16);
    for (const auto& [x, y] : {std::pair{0, 0}, {50, 50}, {93, 93}, {300, 300}})
      EXPECT_EQ(screen.at(x, y), 15);
  });
}

// Far from the origin a step of 1 no longer changes a 32-bit real; such a block must still end.
TEST(BlockRenderer, ABlockFarOffTheScreenStillEnds) {
  TestBackend b;
  onFreshScreen(b, [&] {
    computeScales();
    const auto before = screen.pixels;
    for (const float x : {1e8f, -3e9f, 1e30f}) renderBlock(x, 0, 94);
    renderBlock(0, 1e9f, 94);
    EXPECT_EQ(screen.pixels, before);
    EXPECT_EQ(viewParameters.abortFlag, 0);
  });
}

TEST(BlockRenderer, DrawModeLosesItsTrailingBlanksWhenARenderStarts) {
  TestBackend b;
  onFreshScreen(b, [&] {
    viewParameters.drawMode = " XOR   ";
    viewParameters.screenX2 = 10;
    viewParameters.screenY2 = 10;
    RenderCursor cursor;
    renderView(cursor, 16);
    EXPECT_EQ(viewParameters.drawMode, " XOR");
  });
}

}  // namespace

TEST(BlockRenderer, AWindowEdgeBeyondThe32BitRangePutsTheCursorAtItsLargestReal) {
  constexpr float largest = std::numeric_limits<float>::max();
  const std::pair<double, float> cases[] = {
      {600, 600}, {-9999999999, -1e10f}, {1e300, largest}, {-1e300, -largest}, {1e39, largest}};
  for (const auto& [edge, position] : cases) EXPECT_EQ(cursorPosition(edge), position) << edge;
}
