/*
 * Checks how captureRect packs a screen rectangle into 32-bit words and how putImage draws it
 * back. A capture is a header word, with the width in its low half and the height in its high
 * half, followed by four bit planes for each row. One small pattern with a hand-worked capture
 * serves several tests, and others make a round trip from screen to buffer and back. Captures and
 * puts that do not fit must stop with a failure, which is checked right up to the sizes that just
 * fit.
 */
#include "services/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "services/screen.h"
#include "state/program_state.h"
#include "support/service_checks.h"

namespace {

using Words = std::vector<std::uint32_t>;

// A 10 x 2 pattern at (100, 50): the top row holds 1 to 9 and 15, the bottom row 12 and then 0.
void drawPattern() {
  // The low bits of these ten colours are 1010 1010 11, which padded to two bytes is aa c0, plane
  // 0 of the expected capture. The rest of the bottom row is not drawn and relies on a fresh
  // screen.
  const int top[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 15};
  for (int i = 0; i < 10; ++i) setPixel(100 + i, 50, top[i]);
  setPixel(100, 51, 12);
}

// The pattern's capture: width and height, then per row the planes 0 to 3 of two bytes each.
const Words patternWords = {
    0x0002000a,  // width 10, height 2
    0x4066c0aa,  // row 0: plane 0 = aa c0, plane 1 = 66 40
    0xc001401e,  // row 0: plane 2 = 1e 40, plane 3 = 01 c0
    0x00000000,  // row 1: planes 0 and 1 are empty
    0x00800080,  // row 1: only the first pixel's bits 2 and 3
};

// Every pixel of the rectangle (left, top) to (right, bottom), row by row.
std::vector<int> pixelsOf(int left, int top, int right, int bottom) {
  std::vector<int> p;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) p.push_back(screen.at(x, y));
  return p;
}

// The size is 4 + height * 4 * (width rounded up to whole bytes). For 9 x 1 that is 4 + 4 * 2 =
// 12, and for 145 x 89 it is 4 + 89 * 4 * 19 = 6768.
TEST(Image, SizeIsFourBytesAndFourPlaneRowsOfWholeBytesPerRow) {
  const struct {
    int w, h;
    std::size_t bytes;
  } cases[] = {
      {1, 1, 8},         {8, 1, 8},         {9, 1, 12},      {2, 8, 36},         {145, 89, 6768},
      {337, 138, 23740}, {337, 258, 44380}, {337, 17, 2928}, {640, 480, 153604},
  };
  for (const auto& c : cases) EXPECT_EQ(imageBytes(c.w, c.h), c.bytes) << c.w << " x " << c.h;
  // The save area has four words to spare beyond the largest dialog, so a capture of it may start
  // at word 4 at the latest.
  EXPECT_EQ(saveAreaWords * 4, imageBytes(337, 258) + 16);
}

TEST(Image, CaptureLaysOutPlanesByteForByte) {
  // Filled with ones, so that the empty planes of row 1 prove that zeros are written and not
  // skipped.
  Words buffer(5, 0xffffffff);
  drawOnFreshScreen([&] {
    drawPattern();
    captureRect(100, 50, 109, 51, buffer);
  });
  EXPECT_EQ(buffer, patternWords);
}

TEST(Image, CaptureCornersMayComeInAnyOrder) {
  // The three other ways to name the same two corners; each must give the capture of the ordered
  // call.
  for (const auto& [x1, y1, x2, y2] :
       {std::tuple{109, 51, 100, 50}, std::tuple{109, 50, 100, 51}, std::tuple{100, 51, 109, 50}}) {
    Words buffer(5);
    drawOnFreshScreen([&, x1 = x1, y1 = y1, x2 = x2, y2 = y2] {
      drawPattern();
      captureRect(x1, y1, x2, y2, buffer);
    });
    EXPECT_EQ(buffer, patternWords) << x1 << "," << y1 << "-" << x2 << "," << y2;
  }
}

TEST(Image, CaptureWithTheRightCornerLeftOfTheLeftOne) {
  Words swapped(imageBytes(2, 8) / 4), straight(swapped.size());
  drawOnFreshScreen([&] {
    // Column 311 runs from 2 to 9 and column 312 from 15 down to 8. They differ in every row, so a
    // mirrored capture could not pass.
    for (int y = 120; y <= 127; ++y) {
      setPixel(311, y, y - 118);
      setPixel(312, y, 15 - (y - 120));
    }
    captureRect(312, 120, 311, 127, swapped);
    captureRect(311, 120, 312, 127, straight);
  });
  EXPECT_EQ(swapped[0], 0x00080002u);
  EXPECT_EQ(swapped, straight);
}

TEST(Image, CaptureStartsAtItsWordAndLeavesTheRestOfTheBuffer) {
  Words buffer(10, 0xdeadbeef);
  drawOnFreshScreen([&] {
    drawPattern();
    captureRect(100, 50, 109, 51, buffer, 3);
  });
  // Three words before the start and two after the five of the capture must keep their filler.
  Words expected(3, 0xdeadbeef);
  expected.insert(expected.end(), patternWords.begin(), patternWords.end());
  expected.resize(10, 0xdeadbeef);
  EXPECT_EQ(buffer, expected);
}

TEST(Image, TheLargestDialogFitsTheSaveArea) {
  drawOnFreshScreen([] {
    saveArea.assign(saveAreaWords, 0);
    fillBox(144, 132, 480, 389, 7);
    captureRect(144, 132, 480, 389, saveArea);
    // The high half 0x0102 is 258 and the low half 0x0151 is 337.
    EXPECT_EQ(saveArea[0], 0x01020151u);  // 337 x 258
    fillBox(0, 0, 639, 479, 0);
    putImage(144, 132, saveArea, PutVerb::Replace);
    EXPECT_EQ(screen.at(144, 132), 7);
    EXPECT_EQ(screen.at(480, 389), 7);
    EXPECT_EQ(screen.at(481, 389), 0);
  });
}

TEST(Image, CapturesTooLargeForTheirBufferFail) {
  // The pattern needs five words, so four are too few, and seven from word 3 leave just four. A
  // start at or beyond the end must fail as well, and so must a width far too large for the
  // header.
  const struct {
    double x1, y1, x2, y2;
    std::size_t words, startWord;
  } cases[] = {
      {0, 0, 639, 479, saveAreaWords, 0},
      {144, 132, 480, 389, saveAreaWords, 5},
      {100, 50, 109, 51, 4, 0},
      {100, 50, 109, 51, 7, 3},
      {100, 50, 109, 51, 5, 5},
      {100, 50, 109, 51, 5, 6},
      {0, 0, 0, 0, 0, 0},
      {-1e12, 0, 1e12, 0, saveAreaWords, 0},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(stopsWithFailure("Illegal function call",
                                 [&] {
                                   Words buffer(c.words);
                                   captureRect(c.x1, c.y1, c.x2, c.y2, buffer, c.startWord);
                                 }))
        << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " into " << c.words;
  }
  // The counterpart that must succeed: from word 2 of seven exactly five are left.
  drawOnFreshScreen([] {
    Words exact(7);
    captureRect(100, 50, 109, 51, exact, 2);
  });
}

TEST(Image, PixelsOffTheScreenAreCapturedAsZero) {
  Words buffer(imageBytes(8, 2) / 4);
  drawOnFreshScreen([&] {
    fillBox(0, 0, 639, 479, 15);
    // Row -1 and columns -4 to -1 lie off the screen, so of the 8 x 2 pixels just the last four
    // are white. Putting the image back on white makes the zeros visible.
    captureRect(-4, -1, 3, 0, buffer);
    putImage(200, 200, buffer, PutVerb::Replace);
    EXPECT_EQ(pixelsOf(200, 200, 207, 201),
              (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 15, 15, 15}));
  });
}

TEST(Image, PutImageRestoresACaptureAnywhereAndTouchesOnlyItsRectangle) {
  drawOnFreshScreen([] {
    // The 19 columns take three bytes a row, leaving five padding bits, and the target column 101
    // does not start a byte. Both would show if whole bytes were copied.
    for (int y = 5; y <= 9; ++y)
      for (int x = 3; x <= 21; ++x) setPixel(x, y, (x * 7 + y * 3) % 16);
    const std::vector<int> original = pixelsOf(3, 5, 21, 9);
    Words buffer(imageBytes(19, 5) / 4);
    captureRect(3, 5, 21, 9, buffer);
    fillBox(100, 200, 140, 220, 9);
    putImage(101, 203, buffer, PutVerb::Replace);
    EXPECT_EQ(pixelsOf(101, 203, 119, 207), original);
    // The ring of nines around the target, checked on its four sides, shows that neither padding
    // nor an extra row is painted.
    for (int x = 100; x <= 120; ++x) {
      EXPECT_EQ(screen.at(x, 202), 9);
      EXPECT_EQ(screen.at(x, 208), 9);
    }
    for (int y = 203; y <= 207; ++y) {
      EXPECT_EQ(screen.at(100, y), 9);
      EXPECT_EQ(screen.at(120, y), 9);
    }
  });
}

TEST(Image, EachVerbCombinesImageAndScreenIndices) {
  const struct {
    PutVerb verb;
    // The screen index comes first. Swapping the two would go unnoticed for Or, And and Xor but
    // not for the replacing verbs.
    std::function<int(int screenIndex, int imageIndex)> result;
  } verbs[] = {
      {PutVerb::Or, [](int s, int i) { return s | i; }},
      {PutVerb::And, [](int s, int i) { return s & i; }},
      {PutVerb::InvertedReplace, [](int, int i) { return 15 - i; }},
      {PutVerb::Replace, [](int, int i) { return i; }},
      {PutVerb::Xor, [](int s, int i) { return s ^ i; }},
  };
  // The 16 x 16 field pairs each screen index with each image index, so a verb is tested on its
  // 256 combinations.
  for (const auto& v : verbs) {
    drawOnFreshScreen([&] {
      // The image holds index x in column x; the screen under it index y in row y.
      Words image(imageBytes(16, 16) / 4);
      for (int x = 0; x < 16; ++x) drawLine(x, 0, x, 15, x);
      captureRect(0, 0, 15, 15, image);
      for (int y = 0; y < 16; ++y) drawLine(300, 100 + y, 315, 100 + y, y);
      putImage(300, 100, image, v.verb);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          EXPECT_EQ(screen.at(300 + x, 100 + y), v.result(y, x))
              << "verb " << static_cast<int>(v.verb) << " screen " << y << " image " << x;
    });
  }
}

TEST(Image, PutImageFromAStartWord) {
  Words buffer(9);
  drawOnFreshScreen([&] {
    drawPattern();
    captureRect(100, 50, 109, 51, buffer, 4);
    // On a cleared screen Xor gives the image itself, so the pattern can be expected unchanged. At
    // (630, 478) it ends exactly at the last column and row.
    fillBox(0, 0, 639, 479, 0);
    putImage(630, 478, buffer, PutVerb::Xor, 4);
    EXPECT_EQ(pixelsOf(630, 478, 639, 479),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  });
}

TEST(Image, PutImageFailsOffTheScreenOrWithTooShortABuffer) {
  // Unlike a capture, a put that crosses the screen's edge is refused and not clipped. From word 1
  // the header would be 0x4066c0aa, a width of 0xc0aa = 49322.
  const struct {
    double x, y;
    Words words;
    std::size_t startWord;
  } cases[] = {
      {631, 0, patternWords, 0},  // right edge at 640
      {0, 479, patternWords, 0},  // bottom edge at 480
      {-1, 0, patternWords, 0},   // left of the screen
      {0, -1, patternWords, 0},         {1e12, 0, patternWords, 0},
      {630.6, 0, patternWords, 0},       // rounds to 631
      {0, 0, {0x0002000a, 0, 0, 0}, 0},  // one word short
      {0, 0, patternWords, 1},           // a header read from the pattern's pixels
      {0, 0, patternWords, 5},          {0, 0, {}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(stopsWithFailure("Illegal function call",
                                 [&] {
                                   Words buffer = c.words;
                                   putImage(c.x, c.y, buffer, PutVerb::Replace, c.startWord);
                                 }))
        << c.x << "," << c.y << " from word " << c.startWord << " of " << c.words.size();
  }
  // The last position that fits. Halves round to the even neighbour, so 630.5 goes down to 630 and
  // 477.5 up to 478, and both puts land on the same place.
  drawOnFreshScreen([] {
    Words buffer = patternWords;
    putImage(630, 478, buffer, PutVerb::Replace);
    putImage(630.5, 477.5, buffer, PutVerb::Replace);  // rounds to 630, 478
  });
}

}  // namespace
