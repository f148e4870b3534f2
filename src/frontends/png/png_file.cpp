/*
 * Writes a screen to a PNG file in three steps: the pixel count is checked, the encoder writes
 * into a WholeFile's stream, and only then does the file get its name. The two writers differ in
 * that last step, one keeping the given name and the other taking a free numbered one.
 */
#include "png/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "png/encoder/png_encode.h"

namespace {

namespace fs = std::filesystem;

// The encoders read screenHeight full rows without looking at the span's size, so this must come
// before them.
void checkWholeScreen(const fs::path& path, std::span<const std::uint8_t> pixels) {
  if (pixels.size() != std::size_t{screenWidth * screenHeight})
    throw PngWriteError("cannot write " + path.string() + ": not a whole screen");
}

void encodeInto(WholeFile& file, std::span<const std::uint8_t> pixels, const Palette& palette) {
  if (const std::string reason = encodeScreenPng(file.stream(), pixels, palette); !reason.empty())
    file.fail(reason);
}

}  // namespace

void writeScreenPng(const std::string& path, std::span<const std::uint8_t> pixels,
                    const Palette& palette) {
  checkWholeScreen(path, pixels);
  WholeFile file(path);
  encodeInto(file, pixels, palette);
  file.keep();
}

fs::path writeNewScreenPng(const fs::path& folder,
                           const std::function<std::string(int number)>& nameOf,
                           std::span<const std::uint8_t> pixels, const Palette& palette) {
  // The name free now is the one a failure names; the renames decide which name it takes.
  const int number = firstFreeNumber(folder, nameOf);
  checkWholeScreen(folder / nameOf(number), pixels);
  WholeFile file(folder / nameOf(number));
  encodeInto(file, pixels, palette);
  return file.keepUnderNewName(folder, nameOf, number);
}
