// Any bytes as a text through parseNumber, against a reader of the number grammar written
// here on its own: the longest prefix of the grammar, blanks left out and the exponent letter
// made 'e', goes to strtod, and a value beyond the largest double is that double.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/number_text.h"

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string withoutBlanks(std::string_view text) {
  std::string kept;
  for (const char c : text)
    if (!isBlank(c)) kept += c;
  return kept;
}

// Digits from position i on; returns the position after them.
std::size_t skipDigits(const std::string& s, std::size_t i) {
  while (i < s.size() && isDigit(s[i])) ++i;
  return i;
}

// The number the text begins with, in strtod's spelling; empty when it has no digits.
std::string numberPrefix(std::string_view text) {
  const std::string s = withoutBlanks(text);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t wholeEnd = skipDigits(s, i);
  bool anyDigit = wholeEnd > i;
  i = wholeEnd;
  if (i < s.size() && s[i] == '.') {
    const std::size_t fractionEnd = skipDigits(s, i + 1);
    anyDigit = anyDigit || fractionEnd > i + 1;
    i = fractionEnd;
  }
  if (!anyDigit) return {};
  std::string number = s.substr(0, i);
  if (i < s.size() && std::string_view("EeDd").find(s[i]) != std::string_view::npos) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t powerEnd = skipDigits(s, j);
    if (powerEnd > j) number += "e" + s.substr(i + 1, powerEnd - i - 1);
  }
  return number;
}

double expectedValue(std::string_view text) {
  const std::string number = numberPrefix(text);
  if (number.empty()) return 0;
  const double value = std::strtod(number.c_str(), nullptr);
  return std::isinf(value) ? std::copysign(DBL_MAX, value) : value;
}

void fail(std::string_view text, double got, double expected) {
  std::fprintf(stderr, "parseNumber(\"%.*s\") gave %a, expected %a\n",
               static_cast<int>(text.size()), text.data(), got, expected);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double got = parseNumber(text);
  const double expected = expectedValue(text);
  if (!std::isfinite(got) ||
      std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(expected))
    fail(text, got, expected);
  return 0;
}
