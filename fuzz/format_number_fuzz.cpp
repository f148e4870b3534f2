// The bytes as the bit pattern of a double (the first 8) and of a float (the next 4), missing
// bytes zero. Each text of formatNumber is taken apart here on its own: its form, and the
// digits it shows against the exact expansion of the value rounded half up; and it must read
// back through parseNumber as the value it shows. formatNumberWithin's 10-character text must
// keep to the form and read back too.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "services/number_text.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& text, double value) {
  std::fprintf(stderr, "%s: \"%s\" for %a\n", what, text.c_str(), value);
  std::abort();
}

void check(bool ok, const char* what, const std::string& text, double value) {
  if (!ok) fail(what, text, value);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool allDigits(std::string_view s) {
  for (const char c : s)
    if (!isDigit(c)) return false;
  return true;
}

// What a number text shows: the value 0.digits times 10^point, digits without leading or
// trailing zeros.
struct Shown {
  bool negative = false;
  std::string digits;
  int point = 0;
  bool exponentForm = false;
};

// d1 or d1.d2...dn, a letter, a sign and the power with at least two digits.
std::optional<Shown> readExponentForm(std::string_view body, std::size_t letter) {
  const std::string_view mantissa = body.substr(0, letter);
  const std::string_view power = body.substr(letter + 1);
  if (mantissa.empty() || mantissa[0] < '1' || mantissa[0] > '9') return {};
  Shown s;
  s.exponentForm = true;
  s.digits = mantissa.substr(0, 1);
  if (mantissa.size() > 1) {
    const std::string_view rest = mantissa.substr(2);
    if (mantissa[1] != '.' || rest.empty() || !allDigits(rest) || rest.back() == '0') return {};
    s.digits += rest;
  }
  if (power.size() < 3 || (power[0] != '+' && power[0] != '-')) return {};
  const std::string_view magnitude = power.substr(1);
  if (!allDigits(magnitude) || magnitude.size() > 3) return {};
  if (magnitude.size() == 3 && magnitude[0] == '0') return {};
  const int size = std::atoi(std::string(magnitude).c_str());
  if (power[0] == '-' && size == 0) return {};
  s.point = (power[0] == '-' ? -size : size) + 1;
  return s;
}

// Digits with or without a point, no zero before the point, none at the end after it.
std::optional<Shown> readFixedForm(std::string_view body) {
  const std::size_t point = body.find('.');
  const std::string_view whole = body.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : body.substr(point + 1);
  if (!allDigits(whole) || !allDigits(fraction)) return {};
  if (!whole.empty() && whole[0] == '0') return {};
  if (point != std::string_view::npos && (fraction.empty() || fraction.back() == '0')) return {};
  if (point == std::string_view::npos && whole.empty()) return {};
  Shown s;
  std::string all = std::string(whole) + std::string(fraction);
  const std::size_t first = all.find_first_not_of('0');
  s.point = whole.empty() ? -static_cast<int>(first) : static_cast<int>(whole.size());
  all.erase(all.find_last_not_of('0') + 1);
  s.digits = all.substr(first);
  return s;
}

// A number text other than " 0": the sign position, then either form.
std::optional<Shown> readShown(const std::string& text, char letter) {
  if (text.size() < 2 || (text[0] != ' ' && text[0] != '-')) return {};
  const std::string_view body = std::string_view(text).substr(1);
  const std::size_t at = body.find(letter);
  std::optional<Shown> s =
      at == std::string_view::npos ? readFixedForm(body) : readExponentForm(body, at);
  if (s) s->negative = text[0] == '-';
  return s;
}

// The exact expansion of |value| (glibc prints every digit), rounded half up to the given
// number of significant digits, trailing zeros dropped.
Shown roundedHalfUp(double value, int significant) {
  char exact[900];
  std::snprintf(exact, sizeof exact, "%.800e", std::fabs(value));
  const std::string expansion(exact);
  const std::size_t letter = expansion.find('e');
  std::string digits = expansion.substr(0, 1) + expansion.substr(2, letter - 2);
  Shown s;
  s.point = std::atoi(expansion.c_str() + letter + 1) + 1;
  const auto count = static_cast<std::size_t>(significant);
  const bool up = digits[count] >= '5';
  digits.resize(count);
  for (std::size_t i = count; up; --i) {
    if (i == 0) {
      digits.insert(0, "1");
      ++s.point;
      break;
    }
    if (digits[i - 1] != '9') {
      ++digits[i - 1];
      break;
    }
    digits[i - 1] = '0';
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  s.digits = digits.substr(0, count);
  return s;
}

// strtod of the text with its letter made 'e'; beyond the largest double, that double.
double valueShown(std::string text, char letter) {
  const std::size_t at = text.find(letter);
  if (at != std::string::npos) text[at] = 'e';
  const double value = std::strtod(text.c_str(), nullptr);
  return std::isinf(value) ? std::copysign(DBL_MAX, value) : value;
}

void checkReadsBack(const std::string& text, char letter, double value) {
  const double back = parseNumber(text);
  check(std::isfinite(back), "reads back as no finite value", text, value);
  check(
      std::bit_cast<std::uint64_t>(back) == std::bit_cast<std::uint64_t>(valueShown(text, letter)),
      "reads back as another value than it shows", text, value);
}

void checkText(double value, int significant, char letter, const std::string& text) {
  if (value == 0) return check(text == " 0", "zero", text, value);
  const std::optional<Shown> s = readShown(text, letter);
  check(s.has_value(), "not a number text", text, value);
  check(s->negative == (value < 0), "sign", text, value);
  const int n = static_cast<int>(s->digits.size());
  check(n >= 1 && n <= significant, "count of significant digits", text, value);
  const int lastPower = s->point - n;
  const bool fixed = std::abs(lastPower) <= significant && s->point <= significant;
  check(s->exponentForm != fixed, "fixed or exponent form", text, value);
  const Shown expected = roundedHalfUp(value, significant);
  check(s->digits == expected.digits && s->point == expected.point, "not the value rounded half up",
        text, value);
  checkReadsBack(text, letter, value);
}

void checkWithin(double value, int significant, char letter, const std::string& text,
                 const std::string& full) {
  check(text.size() <= 10, "longer than 10 characters", text, value);
  if (full.size() <= 10) check(text == full, "not formatNumber's text though it fits", text, value);
  if (value == 0) return;
  const std::optional<Shown> s = readShown(text, letter);
  check(s.has_value(), "not a number text", text, value);
  check(s->negative == (value < 0), "sign", text, value);
  check(s->digits.size() <= static_cast<std::size_t>(significant), "count of digits", text, value);
  checkReadsBack(text, letter, value);
}

template <typename Real>
void checkValue(Real value, int significant, char letter) {
  if (!std::isfinite(value)) return;
  const std::string text = formatNumber(value);
  checkText(value, significant, letter, text);
  checkWithin(value, significant, letter, formatNumberWithin(value, 10), text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t doubleBits = 0;
  std::uint32_t floatBits = 0;
  std::memcpy(&doubleBits, data, std::min<std::size_t>(size, 8));
  if (size > 8) std::memcpy(&floatBits, data + 8, std::min<std::size_t>(size - 8, 4));
  checkValue(std::bit_cast<double>(doubleBits), 16, 'D');
  checkValue(std::bit_cast<float>(floatBits), 7, 'E');
  return 0;
}
