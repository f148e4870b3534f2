#include "backend/decimal_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// d.ddde+XX with `fraction` fraction digits.
std::string scientific(double value, int fraction) {
  std::string text(static_cast<std::size_t>(fraction) + 32, '\0');
  const int size = std::snprintf(text.data(), text.size(), "%.*e", fraction, value);
  text.resize(static_cast<std::size_t>(size));
  return text;
}

// The shortest scientific text of a finite, non-zero value that reads back as it: the
// correctly rounded text of the fewest digits that does. When any text of n digits reads
// back, the nearest one of n digits does too, so the digits are those to_chars picks.
template <typename Real>
std::string shortestScientific(Real value, Real (*read)(const char*, char**)) {
  for (int fraction = 0;; ++fraction) {
    std::string text = scientific(value, fraction);
    if (read(text.c_str(), nullptr) == value) return text;
  }
}

// Splits d.ddde+XX into its digits and the position of the decimal point after the first
// digits: the value is 0.digits times 10^point.
void splitScientific(const std::string& text, std::string& digits, int& point) {
  const std::size_t letter = text.find('e');
  digits = text.substr(0, 1);
  if (letter > 1) digits += text.substr(2, letter - 2);
  point = std::atoi(text.c_str() + letter + 1) + 1;
}

// The exact text of a whole value.
std::string wholeText(double value) {
  std::string text(std::numeric_limits<double>::max_exponent10 + 8, '\0');
  text.resize(static_cast<std::size_t>(std::snprintf(text.data(), text.size(), "%.0f", value)));
  return text;
}

// The fixed text of the digits with the point where it belongs; a whole number longer than
// its digits is written exactly, as to_chars does.
std::string fixedText(double value, const std::string& digits, int point) {
  if (point <= 0) return "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  const auto at = static_cast<std::size_t>(point);
  if (at >= digits.size()) return wholeText(value);
  return digits.substr(0, at) + "." + digits.substr(at);
}

template <typename Real>
std::string shortest(Real value, Real (*read)(const char*, char**)) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const Real magnitude = std::fabs(value);
  std::string scientificForm = shortestScientific(magnitude, read);
  std::string digits;
  int point = 0;
  splitScientific(scientificForm, digits, point);
  // to_chars writes the digits without trailing zeros after the point.
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string mantissa = digits.substr(0, 1);
  if (digits.size() > 1) mantissa.append(1, '.').append(digits, 1);
  scientificForm = mantissa.append(scientificForm, scientificForm.find('e'));
  const std::string fixedForm = fixedText(static_cast<double>(magnitude), digits, point);
  return sign + (fixedForm.size() <= scientificForm.size() ? fixedForm : scientificForm);
}

double readDouble(const char* text, char** end) {
  return std::strtod(text, end);
}
float readFloat(const char* text, char** end) {
  return std::strtof(text, end);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lower(text[i]) != word[i]) return false;
  return true;
}

// The length of the number at the start of the text (after any minus sign) as from_chars
// takes it: "inf", "infinity", "nan", "nan(chars)", or digits with at most one point and at
// least one digit, then an exponent if it is complete. 0 when there is none.
std::size_t numberLength(std::string_view t) {
  if (startsWithWord(t, "infinity")) return 8;
  if (startsWithWord(t, "inf")) return 3;
  if (startsWithWord(t, "nan")) {
    std::size_t i = 3;
    if (i < t.size() && t[i] == '(') {
      std::size_t j = i + 1;
      while (j < t.size() &&
             (isDigit(t[j]) || (lower(t[j]) >= 'a' && lower(t[j]) <= 'z') || t[j] == '_'))
        ++j;
      if (j < t.size() && t[j] == ')') i = j + 1;
    }
    return i;
  }
  std::size_t i = 0, digits = 0;
  while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < t.size() && lower(t[i]) == 'e') {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (j < t.size() && isDigit(t[j])) {
      while (j < t.size() && isDigit(t[j])) ++j;
      i = j;
    }
  }
  return i;
}

bool hasNonZeroDigit(std::string_view number) {
  for (const char c : number) {
    if (lower(c) == 'e') return false;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

}  // namespace

std::string shortestDecimal(double value) {
  return shortest(value, readDouble);
}
std::string shortestDecimal(float value) {
  return shortest(value, readFloat);
}

std::string scientificDecimal(double value, int precision) {
  return scientific(value, precision);
}

DecimalRead readDecimal(std::string_view text) {
  const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  const std::size_t length = numberLength(text.substr(sign));
  if (length == 0) return {};
  const std::string number(text.substr(0, sign + length));
  const double value = std::strtod(number.c_str(), nullptr);
  const bool isNumeral = isDigit(number[sign]) || number[sign] == '.';
  const bool tooLarge = isNumeral && std::isinf(value);
  const bool tooSmall = value == 0 && hasNonZeroDigit(number);
  if (tooLarge || tooSmall) return {0, number.size(), true};
  return {value, number.size(), false};
}
