// Decimal texts of reals, which the program's number texts and the front ends' scripts and
// state lines are both written in: exactly as the C++ library's std::to_chars and
// std::from_chars make and read them, built on snprintf and strtod, which round correctly in
// every C library this program is built with. The web build's C++ library has no
// floating-point to_chars or from_chars, and every build must give the same texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The shortest text that reads back as the value, in fixed or scientific form, whichever is
// shorter (fixed on a tie): std::to_chars(first, last, value).
std::string shortestDecimal(double value);
std::string shortestDecimal(float value);

// d.ddd...e+XX with the given number of fraction digits, correctly rounded:
// std::to_chars(first, last, value, std::chars_format::scientific, precision).
std::string scientificDecimal(double value, int precision);

// What std::from_chars(first, last, value) reads of the text (general format): the value,
// how many characters it took (0: none, the text is no number), and whether the number lies
// beyond the doubles (too large, or so small that it would round to zero), in which case
// value is 0.
struct DecimalRead {
  double value = 0;
  std::size_t used = 0;
  bool outOfRange = false;
};
DecimalRead readDecimal(std::string_view text);
