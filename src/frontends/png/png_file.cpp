#include "png/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "png/encoder/png_encode.h"

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
  throw PngWriteError("cannot write " + path + ": " + reason);
}

}  // namespace

void writeScreenPng(const std::string& path, std::span<const std::uint8_t> pixels,
                    const Palette& palette, ExistingFile existing) {
  if (pixels.size() != std::size_t{screenWidth * screenHeight}) fail(path, "not a whole screen");
  // "x": created only if no file of that name exists, in one step with the check.
  std::FILE* file = std::fopen(path.c_str(), existing == ExistingFile::keep ? "wbx" : "wb");
  if (!file && errno == EEXIST) throw PngFileExists("cannot write " + path + ": it exists");
  if (!file) fail(path, std::strerror(errno));
  const std::string error = encodeScreenPng(file, pixels, palette);
  if (std::fclose(file) != 0 && error.empty()) fail(path, std::strerror(errno));
  if (!error.empty()) fail(path, error);
}
