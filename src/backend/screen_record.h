// What the display holds, as the program draws it and a front end shows it: 640 x 480 pixels
// of 16 palette colours.
#pragma once

#include <array>
#include <cstdint>

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;

// One palette entry: red, green and blue levels from 0 to 63.
struct PaletteEntry {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const PaletteEntry&) const = default;
};

using Palette = std::array<PaletteEntry, 16>;

// A 6-bit palette level as an 8-bit one, spread over the whole range (63 becomes 255).
constexpr std::uint8_t eightBitLevel(std::uint8_t level) {
  return static_cast<std::uint8_t>((level << 2) | (level >> 4));
}

// The palette of a screen mode just set.
inline constexpr Palette defaultPalette = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

// The pixels as palette indices, row by row, and the palette.
struct Screen {
  std::array<std::uint8_t, screenWidth * screenHeight> pixels{};
  Palette palette = defaultPalette;

  std::uint8_t at(int x, int y) const { return pixels[y * screenWidth + x]; }
};
