// The screen as a PNG file: 8-bit indexed, the pixels exactly the screen's palette indices and
// the palette the 16 colours in force. The replay tool's snaps and the window's screenshots are
// both written here, whole or not at all: a file that cannot be written leaves nothing under
// its name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "backend/screen_record.h"
#include "whole_file/whole_file.h"

using PngWriteError = FileWriteError;

// The screen's pixels, row by row (screenWidth x screenHeight), in these colours, replacing a
// file of the name (the one it leads to, where the name is a link). The picture is written
// beside it first and takes the name only once complete, so a failure leaves the name as it
// was; a device or a pipe is written as it is. Throws PngWriteError, its what() naming the
// file and the reason.
void writeScreenPng(const std::string& path, std::span<const std::uint8_t> pixels,
                    const Palette& palette);

inline void writeScreenPng(const std::string& path, const Screen& picture) {
  writeScreenPng(path, picture.pixels, picture.palette);
}

// As writeScreenPng, but never replacing a file: the picture takes the first of the names
// nameOf(1), nameOf(2), ... that no file in the folder has. Returns the path written.
std::filesystem::path writeNewScreenPng(const std::filesystem::path& folder,
                                        const std::function<std::string(int number)>& nameOf,
                                        std::span<const std::uint8_t> pixels,
                                        const Palette& palette);
