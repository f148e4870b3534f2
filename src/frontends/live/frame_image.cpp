#include "live/frame_image.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "live/pointer_sprite.h"

namespace {

constexpr std::uint32_t black = 0xff000000;
// Room for a window's frame and title bar, whose size is not known before it is shown.
constexpr int decorationWidth = 16, decorationHeight = 64;
constexpr std::uint32_t white = 0xffffffff;

// The window pixels a layout gives the screen, clipped to the window: columns [left, right),
// rows [top, bottom).
struct WindowArea {
  int left, top, right, bottom;
};

WindowArea screenArea(const ScreenLayout& layout, const WindowImage& window) {
  return {std::max(0, layout.left), std::max(0, layout.top),
          std::min(window.width, layout.left + layout.scale * screenWidth),
          std::min(window.height, layout.top + layout.scale * screenHeight)};
}

using Colours = std::array<std::uint32_t, 16>;

// A whole screen row enlarged into a window row; the factor is a constant, which makes this,
// the work of every frame of the colour cycling, several times faster.
template <int scale>
void paintWholeRow(const std::uint8_t* indices, const Colours& colours, std::uint32_t* out) {
  for (int x = 0; x < screenWidth; ++x) {
    const std::uint32_t colour = colours[indices[x] & 15];
    for (int copy = 0; copy < scale; ++copy) *out++ = colour;
  }
}

// The window columns [first, end) of an enlarged screen row, for any factor.
void paintRowPart(const std::uint8_t* indices, const Colours& colours, const ScreenLayout& layout,
                  std::uint32_t* row, int first, int end) {
  const int offset = first - layout.left;
  const std::uint8_t* index = indices + offset / layout.scale;
  int copies = layout.scale - offset % layout.scale;  // of the first screen pixel
  for (int x = first; x < end; ++index) {
    const int n = std::min(copies, end - x);
    std::fill_n(row + x, n, colours[*index & 15]);
    x += n;
    copies = layout.scale;
  }
}

void paintRow(const std::uint8_t* indices, const Colours& colours, const ScreenLayout& layout,
              std::uint32_t* row, int first, int end) {
  if (first == layout.left && end == layout.left + layout.scale * screenWidth) {
    std::uint32_t* out = row + first;
    switch (layout.scale) {
      case 1:
        return paintWholeRow<1>(indices, colours, out);
      case 2:
        return paintWholeRow<2>(indices, colours, out);
      case 3:
        return paintWholeRow<3>(indices, colours, out);
      case 4:
        return paintWholeRow<4>(indices, colours, out);
      default:
        break;
    }
  }
  paintRowPart(indices, colours, layout, row, first, end);
}

void paintScreen(const Frame& frame, const ScreenLayout& layout, const WindowImage& window) {
  Colours colours;
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = displayedColour(frame.palette[i]);
  const WindowArea area = screenArea(layout, window);
  if (area.left >= area.right) return;
  const std::size_t rowBytes =
      static_cast<std::size_t>(area.right - area.left) * sizeof(std::uint32_t);
  int paintedRow = -1;
  for (int y = area.top; y < area.bottom; ++y) {
    const int screenRow = (y - layout.top) / layout.scale;
    std::uint32_t* row = window.pixels + static_cast<std::ptrdiff_t>(y) * window.pitch;
    if (screenRow == paintedRow) {
      // The window rows of one screen row are copies of the first.
      std::memcpy(row + area.left, row - window.pitch + area.left, rowBytes);
    } else {
      paintRow(&frame.pixels[static_cast<std::size_t>(screenRow * screenWidth)], colours, layout,
               row, area.left, area.right);
      paintedRow = screenRow;
    }
  }
}

// Fills the square of window pixels of one screen pixel, as far as it lies in the window.
void fillScreenPixel(int x, int y, std::uint32_t colour, const ScreenLayout& layout,
                     const WindowImage& window) {
  const int left = std::max(0, layout.left + x * layout.scale);
  const int right = std::min(window.width, layout.left + (x + 1) * layout.scale);
  const int top = std::max(0, layout.top + y * layout.scale);
  const int bottom = std::min(window.height, layout.top + (y + 1) * layout.scale);
  for (int row = top; row < bottom; ++row) {
    for (int column = left; column < right; ++column) {
      window.pixels[static_cast<std::ptrdiff_t>(row) * window.pitch + column] = colour;
    }
  }
}

void paintPointer(ScreenPixel tip, const ScreenLayout& layout, const WindowImage& window) {
  forEachPointerDot(tip.x, tip.y, [&](int x, int y, PointerDot dot) {
    fillScreenPixel(x, y, dot == PointerDot::outline ? black : white, layout, window);
  });
}

}  // namespace

std::uint32_t displayedColour(const PaletteEntry& entry) {
  return 0xff000000 | std::uint32_t{eightBitLevel(entry.red)} << 16 |
         std::uint32_t{eightBitLevel(entry.green)} << 8 | eightBitLevel(entry.blue);
}

ScreenLayout layoutFor(int windowWidth, int windowHeight) {
  const int scale = std::max(1, std::min(windowWidth / screenWidth, windowHeight / screenHeight));
  return {scale, (windowWidth - scale * screenWidth) / 2,
          (windowHeight - scale * screenHeight) / 2};
}

int windowScaleFor(int usableWidth, int usableHeight) {
  return std::max(1, std::min((usableWidth - decorationWidth) / screenWidth,
                              (usableHeight - decorationHeight) / screenHeight));
}

ScreenPixel screenPixelAt(const ScreenLayout& layout, int windowX, int windowY) {
  const auto pixelAt = [&](int position, int start, int size) {
    return std::clamp((position - start) / layout.scale, 0, size - 1);
  };
  return {pixelAt(windowX, layout.left, screenWidth), pixelAt(windowY, layout.top, screenHeight)};
}

void paintFrame(const Frame& frame, ScreenPixel pointer, const ScreenLayout& layout,
                const WindowImage& window) {
  paintScreen(frame, layout, window);
  if (frame.pointerVisible) paintPointer(pointer, layout, window);
}
