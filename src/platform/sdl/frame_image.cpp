/*
 * Turns palette indices into 0xAARRGGBB pixels. The 16 colours are converted once per frame and
 * then looked up for each pixel; the pointer comes last so that it lies over the screen.
 */
#include "platform/sdl/frame_image.h"

#include <array>

#include "platform/sdl/pointer_sprite.h"

std::uint32_t displayedColour(const PaletteEntry& entry) {
  return 0xff000000 | std::uint32_t{eightBitLevel(entry.red)} << 16 |
         std::uint32_t{eightBitLevel(entry.green)} << 8 | eightBitLevel(entry.blue);
}

void paintFrame(const Frame& frame, int pointerX, int pointerY, std::uint32_t* image, int pitch) {
  std::array<std::uint32_t, 16> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = displayedColour(frame.palette[i]);
  for (int y = 0; y < screenHeight; ++y) {
    const std::uint8_t* source = &frame.pixels[static_cast<std::size_t>(y * screenWidth)];
    std::uint32_t* row = image + y * pitch;
    // The mask keeps the index inside the table: 17 reads colour 1.
    for (int x = 0; x < screenWidth; ++x) row[x] = colours[source[x] & 15];
  }
  if (frame.pointerVisible) drawPointer(image, pitch, pointerX, pointerY);
}
