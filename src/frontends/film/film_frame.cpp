/*
 * Flattens the screen and the mouse pointer into one picture of palette indices, and gives the RGB
 * value that each index shows.
 */
#include "film/film_frame.h"

#include <algorithm>

#include "live/frame_image.h"
#include "live/pointer_sprite.h"

std::uint32_t filmColour(const Palette& palette, std::uint8_t index) {
  switch (index) {
    case pointerOutlineIndex:
      return 0x000000;
    case pointerBodyIndex:
      return 0xffffff;
    default:
      return displayedColour(palette[index & 15]) & 0xffffff;
  }
}

void composeFilmFrame(const Screen& screen, bool pointerVisible, const MouseReading& mouse,
                      FilmFrame& frame) {
  // The mask keeps screen pixels within 0 to 15, so none can pass for the pointer's 16 or 17: a 17
  // is stored as 1.
  std::transform(screen.pixels.begin(), screen.pixels.end(), frame.pixels.begin(),
                 [](std::uint8_t index) { return std::uint8_t(index & 15); });
  frame.palette = screen.palette;
  if (!pointerVisible) return;
  forEachPointerDot(mouse.x, mouse.y, [&](int x, int y, PointerDot dot) {
    frame.pixels[static_cast<std::size_t>(y * screenWidth + x)] =
        dot == PointerDot::outline ? pointerOutlineIndex : pointerBodyIndex;
  });
}
