// PNG files read back for the tests, as libpng reads them.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// A PNG file as libpng reads it, untransformed.
struct PngImage {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  std::vector<png_color> palette;
  std::vector<std::uint8_t> pixels;  // read only when 8-bit indexed
};

// nullopt when the file cannot be opened or is not a PNG file.
std::optional<PngImage> readPng(const std::filesystem::path& path);
