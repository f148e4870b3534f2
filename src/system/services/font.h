// The 8 x 8 glyphs of the console font compiled into the program.
#pragma once

#include <array>
#include <cstdint>

// Row r of glyph c, leftmost pixel in the most significant bit. Codes the font has no glyph
// for are blank.
extern const std::array<std::array<std::uint8_t, 8>, 256> fontGlyphs;
