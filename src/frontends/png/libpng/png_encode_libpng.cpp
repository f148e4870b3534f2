// The PNG encoder through libpng.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "png/encoder/png_encode.h"

namespace {

// libpng reports an error by jumping back to writePng's setjmp; the message goes first into
// the string given as libpng's error pointer.
void onPngError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// libpng's own writer reports only "Write Error"; this one gives the system's reason.
void writeToFile(png_structp png, png_bytep data, std::size_t length) {
  if (std::fwrite(data, 1, length, static_cast<std::FILE*>(png_get_io_ptr(png))) != length)
    png_error(png, std::strerror(errno));
}

void setHeader(png_structp png, png_infop info, const Palette& palette) {
  png_set_IHDR(png, info, screenWidth, screenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (std::size_t i = 0; i < palette.size(); ++i)
    colours[i] = {eightBitLevel(palette[i].red), eightBitLevel(palette[i].green),
                  eightBitLevel(palette[i].blue)};
  png_set_PLTE(png, info, colours, 16);
}

// Everything between setjmp and its longjmp holds only plain data, so the jump skips no
// destructor.
bool writePng(std::FILE* file, std::span<const std::uint8_t> pixels, const Palette& palette,
              std::string* error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    *error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, file, writeToFile, nullptr);  // and libpng's fflush
  setHeader(png, info, palette);
  png_write_info(png, info);
  for (int y = 0; y < screenHeight; ++y) png_write_row(png, &pixels[y * screenWidth]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string encodeScreenPng(std::FILE* file, std::span<const std::uint8_t> pixels,
                            const Palette& palette) {
  std::string error;
  return writePng(file, pixels, palette, &error) ? std::string() : error;
}
