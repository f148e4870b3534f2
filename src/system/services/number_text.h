// The text form of numbers that the dialogs show and read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// " 0" for zero; otherwise a sign position (blank or "-") and the value rounded to 7 (32-bit)
// or 16 (64-bit) significant digits, in fixed form or with an "E" (32-bit) or "D" (64-bit)
// exponent.
std::string formatNumber(float value);
std::string formatNumber(double value);

// The number that the text begins with; blanks are skipped anywhere, and a text without
// digits reads as 0. A number beyond the largest double reads as the largest double of its
// sign, so that every text, that of the largest double among them, reads as a finite value.
double parseNumber(std::string_view text);

// The text of at most width characters, in the same form, that is nearest to the value:
// formatNumber's own text when it fits, else the fixed or the exponent form rounded to as many
// digits as fit, whichever holds more.
std::string formatNumberWithin(float value, std::size_t width);
std::string formatNumberWithin(double value, std::size_t width);
