// The PNG encoder behind writeScreenPng: libpng's where the build has it, else one of its own
// that stores the rows uncompressed (the web build). Both give the same pixels and palette.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "backend/screen_record.h"

// Writes the whole screen's PNG into the open file; "" when done, else the reason.
std::string encodeScreenPng(std::FILE* file, std::span<const std::uint8_t> pixels,
                            const Palette& palette);
