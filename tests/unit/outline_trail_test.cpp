#include "effects/outline_trail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "render/block_renderer.h"
#include "services/screen.h"
#include "support/service_checks.h"

namespace {

using Pixel = std::pair<int, int>;

// Every pixel a different neighbour of its neighbours, so that a pixel put back in the wrong
// place or with the wrong colour shows.
void paintPattern() {
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x) setPixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
}

std::vector<Pixel> recordedWalk(float count) {
  std::vector<Pixel> walk;
  for (int k = 1; k <= int(count); ++k)
    walk.push_back({int(outlineTrail.x[k]), int(outlineTrail.y[k])});
  return walk;
}

// The pixels whose index differs between two screens.
std::set<Pixel> changedPixels(const Screen& before, const Screen& after) {
  std::set<Pixel> changed;
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x)
      if (before.at(x, y) != after.at(x, y)) changed.insert({x, y});
  return changed;
}

bool trailIsEmpty() {
  for (int k = 0; k <= outlineTrailCapacity; ++k)
    if (outlineTrail.x[k] != 0 || outlineTrail.y[k] != 0 || outlineTrail.colour[k] != 0)
      return false;
  return true;
}

TEST(SelectionOutline, WalksTheBorderAndInvertsEverySecondPixel) {
  drawOnFreshScreen([] {
    paintPattern();
    const Screen picture = screen;
    float count = 0;
    drawSelectionOutline(100, 100, 103, 102, count);
    EXPECT_EQ(count, 14);
    const std::vector<Pixel> walk = {
        {100, 100}, {101, 100}, {102, 100}, {103, 100},  // top, from x1 to x2
        {103, 100}, {103, 101}, {103, 102},              // right, from y1 to y2
        {100, 102}, {101, 102}, {102, 102}, {103, 102},  // bottom, as the top
        {100, 100}, {100, 101}, {100, 102},              // left, as the right
    };
    EXPECT_EQ(recordedWalk(count), walk);
    for (int k = 1; k <= 14; ++k) {
      const auto [x, y] = walk[k - 1];
      EXPECT_EQ(outlineTrail.colour[k], picture.at(x, y)) << "position " << k;
    }
    const std::set<Pixel> inverted = {{100, 100}, {102, 100}, {103, 100}, {101, 102}, {100, 101}};
    EXPECT_EQ(changedPixels(picture, screen), inverted);
    for (const auto& [x, y] : inverted) EXPECT_EQ(screen.at(x, y), 15 - picture.at(x, y));

    eraseSelectionOutline(count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(screen.pixels, picture.pixels);
    EXPECT_TRUE(trailIsEmpty());
  });
}

TEST(SelectionOutline, DragsInEveryDirectionWalkFromThePressPoint) {
  const struct {
    float x1, y1, x2, y2;
  } drags[] = {
      {100, 100, 103, 102},  // down and to the right
      {50, 40, 47, 38},      // up and to the left
      {200, 10, 190, 30},    // down and to the left
      {300, 300, 320, 290},  // up and to the right
  };
  for (const auto& d : drags) {
    drawOnFreshScreen([&] {
      paintPattern();
      const Screen picture = screen;
      float count = 0;
      drawSelectionOutline(d.x1, d.y1, d.x2, d.y2, count);
      const int a = int(std::abs(d.x2 - d.x1)) + 1, b = int(std::abs(d.y2 - d.y1)) + 1;
      ASSERT_EQ(count, 2 * a + 2 * b) << d.x1 << "," << d.y1;
      const std::vector<Pixel> walk = recordedWalk(count);
      const Pixel start{int(d.x1), int(d.y1)}, across{int(d.x2), int(d.y1)};
      const Pixel end{int(d.x2), int(d.y2)}, below{int(d.x1), int(d.y2)};
      // Each edge starts at the press point's column or row and steps one pixel at a time.
      EXPECT_EQ(walk[0], start);
      EXPECT_EQ(walk[a - 1], across);
      EXPECT_EQ(walk[a], across);
      EXPECT_EQ(walk[a + b - 1], end);
      EXPECT_EQ(walk[a + b], below);
      EXPECT_EQ(walk[2 * a + b - 1], end);
      EXPECT_EQ(walk[2 * a + b], start);
      EXPECT_EQ(walk[2 * a + 2 * b - 1], below);
      for (int k = 1; k < 2 * a + 2 * b; ++k) {
        if (k == a || k == a + b || k == 2 * a + b) continue;  // from one edge to the next
        const int step = std::abs(walk[k].first - walk[k - 1].first) +
                         std::abs(walk[k].second - walk[k - 1].second);
        EXPECT_EQ(step, 1) << "position " << k + 1;
      }
      // The walk covers exactly the border.
      const std::set<Pixel> border(walk.begin(), walk.end());
      EXPECT_EQ(border.size(), std::size_t(2 * a + 2 * b - 4));
      EXPECT_TRUE(changedPixels(picture, screen).size() <= border.size());
      eraseSelectionOutline(count);
      EXPECT_EQ(screen.pixels, picture.pixels);
    });
  }
}

TEST(SelectionOutline, TheUpAndLeftWalkRunsDownwardsInBothAxes) {
  drawOnFreshScreen([] {
    float count = 0;
    drawSelectionOutline(50, 40, 47, 38, count);
    EXPECT_EQ(count, 14);
    const std::vector<Pixel> walk = {
        {50, 40}, {49, 40}, {48, 40}, {47, 40}, {47, 40}, {47, 39}, {47, 38},
        {50, 38}, {49, 38}, {48, 38}, {47, 38}, {50, 40}, {50, 39}, {50, 38},
    };
    EXPECT_EQ(recordedWalk(count), walk);
  });
}

// Which corners show inverted depends on the parity of A = |dx| + 1 and B = |dy| + 1: a
// corner recorded at two odd positions is inverted twice.
TEST(SelectionOutline, CornersAreInvertedByTheParityOfTheSides) {
  const struct {
    int a, b;
    bool start, across, end, below;  // (x1,y1), (x2,y1), (x2,y2), (x1,y2) inverted
  } cases[] = {
      {4, 3, true, true, false, false}, {4, 4, false, true, false, true},
      {3, 3, true, true, true, true},   {3, 4, false, true, true, false},
      {2, 2, false, true, false, true},  // the smallest outline, one step each way
      {2, 3, true, true, false, false},
  };
  for (const auto& c : cases) {
    drawOnFreshScreen([&] {
      const float x1 = 60, y1 = 70, x2 = x1 + float(c.a - 1), y2 = y1 + float(c.b - 1);
      float count = 0;
      drawSelectionOutline(x1, y1, x2, y2, count);
      EXPECT_EQ(count, 2 * c.a + 2 * c.b);
      const auto what = testing::Message() << "A " << c.a << " B " << c.b;
      EXPECT_EQ(getPixel(x1, y1) == 15, c.start) << what;
      EXPECT_EQ(getPixel(x2, y1) == 15, c.across) << what;
      EXPECT_EQ(getPixel(x2, y2) == 15, c.end) << what;
      EXPECT_EQ(getPixel(x1, y2) == 15, c.below) << what;
    });
  }
}

TEST(SelectionOutline, DotsAreTheInverseOfThePicture) {
  const struct { int under, shown; } cases[] = {{15, 0}, {0, 15}, {7, 8}, {8, 7}, {1, 14}, {14, 1}};
  for (const auto& c : cases) {
    drawOnFreshScreen([&] {
      fillBox(0, 0, 639, 479, c.under);
      float count = 0;
      drawSelectionOutline(10, 10, 20, 20, count);
      EXPECT_EQ(getPixel(12, 10), c.shown) << c.under;  // 3rd pixel of the top edge
      EXPECT_EQ(getPixel(11, 10), c.under) << c.under;  // 2nd pixel of the top edge
      EXPECT_EQ(getPixel(15, 15), c.under) << c.under;  // inside: never touched
      eraseSelectionOutline(count);
      EXPECT_EQ(getPixel(12, 10), c.under) << c.under;
    });
  }
}

TEST(SelectionOutline, ARectangleWithoutWidthOrHeightHasNoOutline) {
  const struct {
    float x1, y1, x2, y2;
  } drags[] = {
      {100, 100, 100, 150}, {100, 100, 150, 100}, {100, 100, 100, 100},
      {0, 0, 0, 479},       {639, 479, 0, 479},   {5, 5, 5.5f, 9},
  };
  for (const auto& d : drags) {
    drawOnFreshScreen([&] {
      paintPattern();
      const Screen picture = screen;
      float count = 14;  // whatever came before is forgotten
      drawSelectionOutline(d.x1, d.y1, d.x2, d.y2, count);
      EXPECT_EQ(count, 0) << d.x1 << "," << d.y1 << "-" << d.x2 << "," << d.y2;
      EXPECT_EQ(screen.pixels, picture.pixels);
      eraseSelectionOutline(count);
      EXPECT_EQ(screen.pixels, picture.pixels);
    });
  }
}

TEST(SelectionOutline, TheWholeScreenFillsTheTrailToItsLastIndex) {
  const struct {
    float x1, y1, x2, y2;
  } drags[] = {{0, 0, 639, 479}, {639, 479, 0, 0}, {639, 0, 0, 479}};
  for (const auto& d : drags) {
    drawOnFreshScreen([&] {
      paintPattern();
      const Screen picture = screen;
      float count = 0;
      drawSelectionOutline(d.x1, d.y1, d.x2, d.y2, count);
      EXPECT_EQ(count, outlineTrailCapacity);
      EXPECT_EQ(outlineTrail.x[2240], d.x1);
      EXPECT_EQ(outlineTrail.y[2240], d.y2);
      EXPECT_EQ(outlineTrail.x[0], 0) << "index 0 is never used";
      eraseSelectionOutline(count);
      EXPECT_EQ(screen.pixels, picture.pixels);
    });
  }
}

TEST(SelectionOutline, RecordingBeyondTheCapacityStops) {
  EXPECT_TRUE(stopsWithFailure("Subscript out of range", [] {
    float count = outlineTrailCapacity;
    recordTrailPixel(count, 0, 0);
  }));
  // Only corners off the screen could make such a trail.
  EXPECT_TRUE(stopsWithFailure("Subscript out of range", [] {
    float count = 0;
    drawSelectionOutline(0, 0, 700, 479, count);
  }));
}

TEST(SelectionOutline, RecordingAppendsThePixelWithItsColourNow) {
  drawOnFreshScreen([] {
    setPixel(30, 40, 9);
    float count = 0;
    recordTrailPixel(count, 30, 40);
    setPixel(30, 40, 2);
    recordTrailPixel(count, 30, 40);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(outlineTrail.colour[1], 9);
    EXPECT_EQ(outlineTrail.colour[2], 2);
    EXPECT_EQ(outlineTrail.x[2], 30);
    EXPECT_EQ(outlineTrail.y[2], 40);
    EXPECT_EQ(getPixel(30, 40), 2) << "recording changes no pixel";
  });
}

TEST(SelectionOutline, AnEraseAfterAnEraseChangesNothing) {
  drawOnFreshScreen([] {
    paintPattern();
    const Screen picture = screen;
    float count = 0;
    drawSelectionOutline(10, 20, 200, 100, count);
    eraseSelectionOutline(count);
    ASSERT_EQ(screen.pixels, picture.pixels);
    // Paint over the place: a second erase must not bring the old colours back.
    fillBox(0, 0, 300, 300, 4);
    const Screen repainted = screen;
    eraseSelectionOutline(count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(screen.pixels, repainted.pixels);
  });
}

// A draw always starts from an empty trail: an outline drawn over a shown one loses the
// record of the first, whose dots then stay.
TEST(SelectionOutline, DrawingOverAShownOutlineForgetsIt) {
  drawOnFreshScreen([] {
    float count = 0;
    drawSelectionOutline(10, 10, 20, 20, count);
    drawSelectionOutline(100, 100, 120, 120, count);
    EXPECT_EQ(count, 2 * 21 + 2 * 21);
    eraseSelectionOutline(count);
    EXPECT_EQ(getPixel(12, 10), 15);
    EXPECT_EQ(getPixel(102, 100), 0);
  });
}

// The main loop's drag: erase, then draw at every movement, and one more erase at the release.
TEST(SelectionOutline, ADragOverTheRenderedPictureLeavesItAsItWas) {
  TestBackend b;
  onFreshScreen(b, [] {
    RenderCursor cursor;
    renderView(cursor, 16);
    const Screen picture = screen;
    std::set<int> colours(picture.pixels.begin(), picture.pixels.end());
    ASSERT_GT(colours.size(), 8u) << "the picture has many colours";
    float count = 0;
    const Pixel moves[] = {{301, 200}, {320, 215}, {480, 230}, {250, 150},
                           {0, 0},     {639, 479}, {300, 240}, {330, 260}};
    for (const auto& [x, y] : moves) {
      eraseSelectionOutline(count);
      drawSelectionOutline(300, 200, float(x), float(y), count);
    }
    EXPECT_FALSE(changedPixels(picture, screen).empty()) << "the last outline is shown";
    eraseSelectionOutline(count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(screen.pixels, picture.pixels);
  });
}

}  // namespace
