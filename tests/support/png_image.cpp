/*
 * Reads a PNG through libpng into plain vectors, so nothing of libpng's outlives the call; the
 * outer function owns the file and closes it on success and failure alike.
 */
#include "support/png_image.h"

#include <cstdio>

namespace {

// libpng's errors jump back to the setjmp, so this keeps only plain data of its own.
bool readPngFile(std::FILE* file, PngImage* image) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // A libpng error lands here with a nonzero value, from any call below, and both structures are
  // freed before the failure is reported.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_get_IHDR(png, info, &image->width, &image->height, &image->bitDepth, &image->colourType,
               nullptr, nullptr, nullptr);
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count)) image->palette.assign(colours, colours + count);
  // Other formats still succeed, with the header filled in and the pixels left empty. Here each
  // pixel is one byte, so row y starts at y * width.
  if (image->bitDepth == 8 && image->colourType == PNG_COLOR_TYPE_PALETTE) {
    image->pixels.resize(std::size_t{image->width} * image->height);
    for (png_uint_32 y = 0; y < image->height; ++y)
      png_read_row(png, &image->pixels[y * image->width], nullptr);
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::optional<PngImage> readPng(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  PngImage image;
  const bool read = readPngFile(file, &image);
  std::fclose(file);
  if (!read) return std::nullopt;
  return image;
}
