// The screen as a PNG file: 8-bit indexed, the pixels exactly the screen's palette indices and
// the palette the 16 colours in force. The replay tool's snaps and the window's screenshots are
// both written here.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "backend/screen_record.h"

class PngWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file of the name exists and was to be kept.
class PngFileExists : public PngWriteError {
 public:
  using PngWriteError::PngWriteError;
};

// Whether a file of the same name is replaced, or left alone and the write refused.
enum class ExistingFile { replace, keep };

// The screen's pixels, row by row (screenWidth x screenHeight), in these colours. Throws
// PngWriteError, its what() naming the file and the reason; PngFileExists when the file is
// kept.
void writeScreenPng(const std::string& path, std::span<const std::uint8_t> pixels,
                    const Palette& palette, ExistingFile existing = ExistingFile::replace);

inline void writeScreenPng(const std::string& path, const Screen& picture) {
  writeScreenPng(path, picture.pixels, picture.palette);
}
