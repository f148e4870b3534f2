// A frame of the screen turned into the colours the window shows.
#pragma once

#include <cstdint>

#include "platform/sdl/sdl_backend.h"

// A palette entry's colour as 0xAARRGGBB: each 6-bit level spread over 8 bits, so that 63
// is full brightness.
std::uint32_t displayedColour(const PaletteEntry& entry);

// Fills a 640 x 480 image of 0xAARRGGBB pixels, pitch pixels to a row, with the frame and,
// when the frame shows the pointer, the pointer at (pointerX, pointerY).
void paintFrame(const Frame& frame, int pointerX, int pointerY, std::uint32_t* image, int pitch);
