// A frame of a film of the session: the screen as the window shows it, its palette indices with
// the pointer drawn over them in two more colours, black and white, beside the sixteen.
#pragma once

#include <cstdint>
#include <vector>

#include "backend/backend.h"
#include "backend/screen_record.h"

constexpr std::uint8_t pointerOutlineIndex = 16, pointerBodyIndex = 17;
constexpr int filmColourCount = 18;

struct FilmFrame {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(screenWidth * screenHeight);
  Palette palette = defaultPalette;
};

// The colour an index of a frame in this palette shows, as 0xRRGGBB.
std::uint32_t filmColour(const Palette& palette, std::uint8_t index);

// The screen into the frame, with the pointer's tip at the mouse's pixel where it is shown.
void composeFilmFrame(const Screen& screen, bool pointerVisible, const MouseReading& mouse,
                      FilmFrame& frame);
