// The canvas's place on the page, and the page's positions on the screen it shows.
#include "page/canvas_place.h"

#include <algorithm>
#include <cstdint>

#include "backend/screen_record.h"

namespace {

// The largest screen of the screen's proportions within width x height, at least one pixel.
PageArea largestFitting(int width, int height) {
  const int fittingWidth = std::max(1, std::min(width, height * screenWidth / screenHeight));
  return {0, 0, fittingWidth, std::max(1, fittingWidth * screenHeight / screenWidth)};
}

PageArea centred(const PageArea& area, int width, int height) {
  return {area.left + (area.width - width) / 2, area.top + (area.height - height) / 2, width,
          height};
}

}  // namespace

PageArea canvasPlaceIn(const PageArea& area) {
  const PageArea fitting = largestFitting(area.width, area.height);
  const int scale = std::min(area.width / screenWidth, area.height / screenHeight);
  const std::int64_t wholeCover = std::int64_t{scale} * scale * screenWidth * screenHeight;
  if (scale >= 1 && 2 * wholeCover >= std::int64_t{fitting.width} * fitting.height) {
    return centred(area, scale * screenWidth, scale * screenHeight);
  }
  return centred(area, fitting.width, fitting.height);
}

ScreenPixel screenPixelAt(const PageArea& canvas, int x, int y) {
  const auto pixelAt = [](int position, int start, int canvasSize, int screenSize) {
    // The pixel scaled to cover the device pixel's centre, as nearest-neighbour scaling
    // draws it: at a whole scale simply the device pixel's square.
    const std::int64_t pixel =
        (2 * std::int64_t{position - start} + 1) * screenSize / (2 * std::int64_t{canvasSize});
    return static_cast<int>(std::clamp<std::int64_t>(pixel, 0, screenSize - 1));
  };
  return {pixelAt(x, canvas.left, canvas.width, screenWidth),
          pixelAt(y, canvas.top, canvas.height, screenHeight)};
}
