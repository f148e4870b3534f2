/*
 * Copies rectangles of the screen into a caller's buffer of 32-bit words and combines them back
 * onto the screen. An image is a header of two 16-bit numbers, width and height, then the pixel
 * rows from the top, each stored as four one-bit plane rows in turn. captureRect writes this
 * layout and putImage reads it, both through ImageBytes, and both compare imageBytes with the room
 * in the buffer before they touch a pixel.
 */
#include "services/image.h"

#include <utility>

#include "services/pixel_position.h"
#include "services/screen.h"
#include "services/stop.h"

namespace {

constexpr std::size_t headerBytes = 4;
constexpr int planes = 4;

// Rounded up to whole bytes: 9 pixels take 2 bytes, so a 9 x 2 image takes 4 + 2 * 4 * 2 = 20.
std::size_t planeRowBytes(long long width) {
  return static_cast<std::size_t>((width + 7) / 8);
}

// The bytes of an image laid over its words, little-endian inside each word.
class ImageBytes {
 public:
  // A start at or past the buffer's end gives an empty view of size 0, which the callers' size
  // checks then refuse.
  ImageBytes(ImageBuffer buffer, std::size_t startWord)
      : words_(startWord < buffer.size() ? buffer.subspan(startWord) : ImageBuffer{}) {}

  std::size_t size() const { return words_.size() * 4; }

  std::uint8_t at(std::size_t k) const {
    return static_cast<std::uint8_t>(words_[k / 4] >> shift(k));
  }
  // Clears the old byte first, so a reused buffer leaves no stale bits, and keeps the word's other
  // three bytes.
  void set(std::size_t k, std::uint8_t value) {
    std::uint32_t& word = words_[k / 4];
    word = (word & ~(std::uint32_t{0xff} << shift(k))) | std::uint32_t{value} << shift(k);
  }

  unsigned number16(std::size_t k) const { return at(k) | unsigned{at(k + 1)} << 8; }
  void setNumber16(std::size_t k, long long value) {
    set(k, static_cast<std::uint8_t>(value & 0xff));
    set(k + 1, static_cast<std::uint8_t>((value >> 8) & 0xff));
  }

 private:
  // Byte 5, for example, is in word 1 at shift 8, whatever the machine's own byte order.
  static unsigned shift(std::size_t k) { return static_cast<unsigned>(8 * (k % 4)); }
  ImageBuffer words_;
};

// Pixels off the screen read as 0, so a captured rectangle may reach past the edges.
int screenIndex(long long x, long long y) {
  return onScreen(x, y) ? screen.at(static_cast<int>(x), static_cast<int>(y)) : 0;
}

// Plane `plane` of `width` pixels of row y from x = left, leftmost pixel in the top bit.
void capturePlaneRow(ImageBytes& image, std::size_t& k, long long left, long long y,
                     long long width, int plane) {
  // k runs on from plane to plane and row to row; the unused low bits of a row's last byte stay 0.
  for (long long byteStart = 0; byteStart < width; byteStart += 8) {
    std::uint8_t bits = 0;
    for (long long i = byteStart; i < byteStart + 8 && i < width; ++i)
      if ((screenIndex(left + i, y) >> plane) & 1)
        bits |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    image.set(k++, bits);
  }
}

// The index of pixel (column, row) of an image of the given plane row length.
int imageIndex(const ImageBytes& image, std::size_t rowBytes, long long column, long long row) {
  // With 2 bytes per plane row, pixel (8, 1) has its plane 2 bit in byte 4 + 8 + 4 + 1 = 17, at
  // bit 7.
  const std::size_t rowStart = headerBytes + static_cast<std::size_t>(row) * planes * rowBytes;
  const std::size_t inRow = static_cast<std::size_t>(column / 8);
  const int bit = 7 - static_cast<int>(column % 8);
  int index = 0;
  for (int plane = 0; plane < planes; ++plane)
    index |= ((image.at(rowStart + plane * rowBytes + inRow) >> bit) & 1) << plane;
  return index;
}

int combine(int screenValue, int imageValue, PutVerb verb) {
  switch (verb) {
    case PutVerb::Or:
      return screenValue | imageValue;
    case PutVerb::And:
      return screenValue & imageValue;
    case PutVerb::InvertedReplace:
      // The mask drops the high bits that ~ sets, leaving a four-plane index: 5 becomes 10.
      return ~imageValue & 15;
    case PutVerb::Xor:
      return screenValue ^ imageValue;
    case PutVerb::Replace:
      break;
  }
  return imageValue;
}

}  // namespace

std::size_t imageBytes(int width, int height) {
  return headerBytes + static_cast<std::size_t>(height) * planes * planeRowBytes(width);
}

void captureRect(double x1, double y1, double x2, double y2, ImageBuffer buffer,
                 std::size_t startWord) {
  checkBreak();
  long long left = pixelPosition(x1), right = pixelPosition(x2);
  long long top = pixelPosition(y1), bottom = pixelPosition(y2);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const long long width = right - left + 1, height = bottom - top + 1;
  ImageBytes image(buffer, startWord);
  // Checked before the header is written, so a buffer that is too small keeps its contents.
  if (imageBytes(static_cast<int>(width), static_cast<int>(height)) > image.size())
    stopWithFailure("Illegal function call");
  image.setNumber16(0, width);
  image.setNumber16(2, height);
  std::size_t k = headerBytes;
  for (long long y = top; y <= bottom; ++y)
    for (int plane = 0; plane < planes; ++plane) capturePlaneRow(image, k, left, y, width, plane);
}

void putImage(double x, double y, ImageBuffer buffer, PutVerb verb, std::size_t startWord) {
  checkBreak();
  const ImageBytes image(buffer, startWord);
  // The header must fit before width and height can be read from it.
  if (image.size() < headerBytes) stopWithFailure("Illegal function call");
  const long long width = image.number16(0), height = image.number16(2);
  const long long left = pixelPosition(x), top = pixelPosition(y);
  // Two opposite corners on the screen put the whole rectangle there, so the loop can index the
  // pixels directly.
  if (!onScreen(left, top) || !onScreen(left + width - 1, top + height - 1) ||
      imageBytes(static_cast<int>(width), static_cast<int>(height)) > image.size())
    stopWithFailure("Illegal function call");
  const std::size_t rowBytes = planeRowBytes(width);
  noteScreenWrite(top, top + height - 1);
  for (long long row = 0; row < height; ++row) {
    for (long long column = 0; column < width; ++column) {
      std::uint8_t& pixel =
          screen.pixels[static_cast<std::size_t>((top + row) * screenWidth + left + column)];
      // The old pixel is both operand and target, so putting an image twice with Xor restores the
      // screen: 12 ^ 10 = 6, 6 ^ 10 = 12.
      pixel =
          static_cast<std::uint8_t>(combine(pixel, imageIndex(image, rowBytes, column, row), verb));
    }
  }
}
