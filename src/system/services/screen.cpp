/*
 * Holds the one display and changes its pixels and palette. The public operations first let a
 * pending break or quit act, then make real positions and colours whole; single pixels and lines
 * go through plotPixel, while fills and clears write the pixel array directly. Each path calls
 * noteScreenWrite before touching pixels, so that the write counts stay true for a watcher.
 * Palette changes do not move those counts.
 */
#include "services/screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "services/pixel_position.h"
#include "services/stop.h"
#include "services/text_grid.h"

Screen screen;

namespace {
std::uint64_t writes = 0;
std::array<std::uint64_t, screenHeight> rowWrites{};
}  // namespace

std::uint64_t screenWrites() {
  return writes;
}

std::uint64_t lastWriteOfRow(int y) {
  return rowWrites[static_cast<std::size_t>(y)];
}

// Rows must already lie on the screen, since they index rowWrites unchecked. An empty range, top
// beyond bottom, still raises the count but marks no row.
void noteScreenWrite(long long top, long long bottom) {
  ++writes;
  for (long long y = top; y <= bottom; ++y) rowWrites[static_cast<std::size_t>(y)] = writes;
}

int lowByte(double wholeNumber) {
  // fmod is exact, so this is the low byte of the two's complement of any whole number.
  const double r = std::fmod(std::nearbyint(wholeNumber), 256.0);
  // fmod gives NaN for an infinity as well as for NaN, so both become 0. For -1 the remainder is
  // -1, and the mask makes it 255, which drawnColour turns into 15.
  if (std::isnan(r)) return 0;
  return static_cast<int>(r) & 255;
}

int drawnColour(double colour) {
  return std::min(lowByte(colour), 15);
}

void plotPixel(long long x, long long y, int index) {
  if (!onScreen(x, y)) return;
  noteScreenWrite(y, y);
  screen.pixels[static_cast<std::size_t>(y * screenWidth + x)] = static_cast<std::uint8_t>(index);
}

namespace {

void clearPixels() {
  noteScreenWrite(0, screenHeight - 1);
  screen.pixels.fill(0);
}

}  // namespace

void resetDisplay() {
  clearPixels();
  screen.palette = defaultPalette;
  resetTextGrid(TextGrid::startingMode());
}

void clearScreen() {
  checkBreak();
  clearPixels();
  homeTextCursor();
}

void setScreenMode() {
  checkBreak();
  clearPixels();
  screen.palette = defaultPalette;
  resetTextGrid(TextGrid::graphicsMode());
}

void setTextGrid(int columns, int rows) {
  checkBreak();
  if (columns != 80 || (rows != 30 && rows != 60)) stopWithFailure("Illegal function call");
  clearPixels();
  screen.palette = defaultPalette;
  resetTextGrid(rows == 60 ? TextGrid::fineGraphicsMode() : TextGrid::graphicsMode(),
                textState().colour);
}

void setPixel(double x, double y, double colour) {
  checkBreak();
  plotPixel(pixelPosition(x), pixelPosition(y), drawnColour(colour));
}

int getPixel(double x, double y) {
  checkBreak();
  const long long px = pixelPosition(x), py = pixelPosition(y);
  if (!onScreen(px, py)) return -1;
  return screen.at(static_cast<int>(px), static_cast<int>(py));
}

void drawLine(double x1, double y1, double x2, double y2, double colour) {
  checkBreak();
  const int index = drawnColour(colour);
  const long long ax = pixelPosition(x1), ay = pixelPosition(y1);
  const long long bx = pixelPosition(x2), by = pixelPosition(y2);
  const long long dx = bx - ax, dy = by - ay;
  const long long steps = std::max(std::llabs(dx), std::llabs(dy));
  if (steps == 0) {
    plotPixel(ax, ay, index);
    return;
  }
  // Walk the long axis; only the steps that can fall on the screen are visited.
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const long long start = alongX ? ax : ay, direction = (alongX ? dx : dy) > 0 ? 1 : -1;
  const long long limit = alongX ? screenWidth - 1 : screenHeight - 1;
  // Clipping the step range keeps a far endpoint from costing millions of steps. From x = -5 to
  // 10, first is 5 and last 15; from x = 700 to 600, first is 61, the step that lands on 639. A
  // line wholly beyond the long axis gets first > last and draws nothing.
  long long first = 0, last = steps;
  if (direction > 0) {
    first = std::max(first, -start);
    last = std::min(last, limit - start);
  } else {
    first = std::max(first, start - limit);
    last = std::min(last, start);
  }
  const long long shortDelta = alongX ? dy : dx, shortStart = alongX ? ay : ax;
  for (long long i = first; i <= last; ++i) {
    // The short axis at step i, rounded half away from zero.
    const long long num = 2 * i * shortDelta;
    // Division truncates toward zero, so half the divisor is added with the sign of num. With
    // steps 4 and shortDelta 2, step 1 gives (4 + 4) / 8 = 1; with shortDelta -2 it gives -1.
    const long long offset = (num + (num >= 0 ? steps : -steps)) / (2 * steps);
    const long long a = start + direction * i, b = shortStart + offset;
    alongX ? plotPixel(a, b, index) : plotPixel(b, a, index);
  }
}

void drawBox(double x1, double y1, double x2, double y2, double colour) {
  drawLine(x1, y1, x2, y1, colour);
  drawLine(x2, y1, x2, y2, colour);
  drawLine(x2, y2, x1, y2, colour);
  drawLine(x1, y2, x1, y1, colour);
}

void fillBox(double x1, double y1, double x2, double y2, double colour) {
  checkBreak();
  const int index = drawnColour(colour);
  long long left = pixelPosition(x1), right = pixelPosition(x2);
  long long top = pixelPosition(y1), bottom = pixelPosition(y2);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left = std::max(left, 0LL);
  top = std::max(top, 0LL);
  right = std::min(right, static_cast<long long>(screenWidth - 1));
  bottom = std::min(bottom, static_cast<long long>(screenHeight - 1));
  // A box wholly above or below the screen has top > bottom here and marks no row. One wholly to
  // the side still marks its rows, though no pixel changes.
  noteScreenWrite(top, bottom);
  for (long long y = top; y <= bottom; ++y)
    for (long long x = left; x <= right; ++x)
      screen.pixels[static_cast<std::size_t>(y * screenWidth + x)] =
          static_cast<std::uint8_t>(index);
}

void setPaletteEntry(int index, std::int32_t packedColour) {
  checkBreak();
  if (index < 0 || index > 15) stopWithFailure("Illegal function call");
  // -1 must leave before the range check, which refuses negative values; a bad index fails even
  // with -1.
  if (packedColour == -1) return;
  const int red = packedColour & 0xff, green = (packedColour >> 8) & 0xff,
            blue = (packedColour >> 16) & 0xff;
  // Each component runs from 0 to 63 and the top byte must be clear: 4128768 is 65536 x 63, full
  // blue, while 64 fails as red.
  if (packedColour < 0 || (packedColour >> 24) != 0 || red > 63 || green > 63 || blue > 63)
    stopWithFailure("Illegal function call");
  screen.palette[index] = {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                           static_cast<std::uint8_t>(blue)};
}

void resetPalette() {
  checkBreak();
  screen.palette = defaultPalette;
}
