#include "page/page.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "png/encoder/png_encode.h"

PageArea Page::resize(const PageArea& area) {
  canvas_ = canvasPlaceIn(area);
  return canvas_;
}

bool Page::movePointer(int x, int y) {
  const bool moved = movePointerTo(x, y);
  backend_.moveMouse(pointer_.x, pointer_.y);
  return moved;
}

bool Page::changeButton(int button, bool down, int x, int y) {
  const bool moved = movePointerTo(x, y);
  backend_.changeButton(button, down, pointer_.x, pointer_.y);
  return moved;
}

bool Page::movePointerTo(int x, int y) {
  const ScreenPixel pixel = screenPixelAt(canvas_, x, y);
  // The pointer is part of the picture only while the program shows it, and where the mouse
  // is only while no recording plays.
  const bool moved = frame_.pointerVisible && !frame_.pointerPlayed && pixel != pointer_;
  if (moved) stale_ = true;
  pointer_ = pixel;
  return moved;
}

KeyUse Page::pressKey(const PageKey& key, bool repeated) {
  return ::pressKey(backend_, frontEndKeyOf(key), keyTextOf(key), repeated);
}

// The canvas holds the screen at its own size, which the page enlarges; the pointer is painted
// into it like the window paints it, dot by screen pixel.
bool Page::showFrame() {
  if (backend_.takeFrame(frame_)) {
    // The canvas takes its bytes red first, which in a little-endian word is 0xAABBGGRR: with
    // red and blue swapped, the window's painting in 0xAARRGGBB gives just that. The pointer
    // is black and white, the same either way.
    static_assert(std::endian::native == std::endian::little);
    for (PaletteEntry& entry : frame_.palette) std::swap(entry.red, entry.blue);
    stale_ = true;
  }
  if (!stale_) return false;
  const ScreenPixel pointer =
      frame_.pointerPlayed ? ScreenPixel{frame_.pointerX, frame_.pointerY} : pointer_;
  paintFrame(frame_, pointer, layoutFor(screenWidth, screenHeight),
             {image_.data(), screenWidth, screenWidth, screenHeight});
  stale_ = false;
  backend_.frameShown();
  return true;
}

std::string Page::screenPng() const {
  // The frame's palette is kept in the canvas's byte order.
  Palette palette = frame_.palette;
  for (PaletteEntry& entry : palette) std::swap(entry.red, entry.blue);
  char* bytes = nullptr;
  std::size_t size = 0;
  std::FILE* file = open_memstream(&bytes, &size);
  if (file == nullptr) return {};
  const bool written = encodeScreenPng(file, frame_.pixels, palette).empty();
  std::fclose(file);
  std::string png = written ? std::string(bytes, size) : std::string();
  std::free(bytes);
  return png;
}
