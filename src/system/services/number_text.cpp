#include "services/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <system_error>

#include "backend/decimal_text.h"
#include "services/stop.h"

namespace {

// A positive value as decimal digits: the value is 0.d1d2d3... times 10^exponent. The digits
// have no leading zero.
struct Decimal {
  std::string digits;
  std::int64_t exponent = 0;
};

// Enough fraction digits to write every double exactly: the longest exact expansion, that of
// the largest subnormal, has 767 significant digits.
constexpr int exactPrecision = 766;

Decimal exactDigits(double magnitude) {
  const std::string text = scientificDecimal(magnitude, exactPrecision);
  const std::string_view written = text;
  const std::size_t letter = written.find('e');
  Decimal d;
  d.digits.assign(1, written[0]);
  d.digits.append(written, 2, letter - 2);
  // from_chars takes no "+" sign.
  const std::size_t powerStart = written[letter + 1] == '+' ? letter + 2 : letter + 1;
  int power = 0;
  std::from_chars(written.data() + powerStart, written.data() + written.size(), power);
  d.exponent = power + 1;
  return d;
}

// Half up on the first dropped digit, whatever follows it; a carry out of the first digit
// turns the nines into a 1 one place higher.
void roundToDigits(Decimal& d, std::size_t count) {
  if (d.digits.size() <= count) return;
  const bool up = d.digits[count] >= '5';
  d.digits.resize(count);
  if (!up) return;
  std::size_t i = count;
  while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
  if (i > 0) {
    ++d.digits[i - 1];
  } else {
    d.digits.assign(1, '1');
    ++d.exponent;
  }
}

void dropTrailingZeros(Decimal& d) {
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

std::string fixedForm(const std::string& digits, int p) {
  const int n = static_cast<int>(digits.size());
  if (p <= 0) {
    std::string text(1, '.');
    text.append(static_cast<std::size_t>(-p), '0');
    return text += digits;
  }
  if (n <= p) return digits + std::string(static_cast<std::size_t>(p - n), '0');
  std::string text = digits.substr(0, static_cast<std::size_t>(p));
  text += '.';
  return text.append(digits, static_cast<std::size_t>(p));
}

std::string exponentForm(const std::string& digits, int p, char letter) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text.append(1, '.').append(digits, 1);
  const int power = p - 1;
  const std::string magnitude = std::to_string(std::abs(power));
  text += letter;
  text += power < 0 ? '-' : '+';
  if (magnitude.size() < 2) text += '0';
  return text += magnitude;
}

Decimal roundedDigits(Decimal d, int significant) {
  roundToDigits(d, static_cast<std::size_t>(significant));
  dropTrailingZeros(d);
  return d;
}

// The digits behind the value's sign, "-" or a blank.
std::string withSign(double value, const std::string& digits) {
  std::string text(1, value < 0 ? '-' : ' ');
  return text += digits;
}

std::string formatDigits(double value, int significant, char letter) {
  checkBreak();
  if (!std::isfinite(value)) stopWithFailure("Overflow");
  if (value == 0) return " 0";
  const Decimal d = roundedDigits(exactDigits(std::fabs(value)), significant);
  const int n = static_cast<int>(d.digits.size());
  const int p = static_cast<int>(d.exponent);
  const int e = p - n;
  if (std::abs(e) <= significant && p <= significant)
    return withSign(value, fixedForm(d.digits, p));
  return withSign(value, exponentForm(d.digits, p, letter));
}

// A text and the significant digits it holds.
struct Shown {
  std::string text;
  int digits = 0;
};

// With fewer digits a form gets no longer, so the first count that fits is the nearest text
// of that form: rounding to more digits never moves further from the value. Each count is
// rounded from the value's exact digits, worked out once.
template <typename Form>
Shown nearestWithin(double value, const Decimal& exact, int significant, std::size_t width,
                    Form form) {
  for (int count = significant; count >= 1; --count) {
    const Decimal d = roundedDigits(exact, count);
    std::string text = withSign(value, form(d.digits, static_cast<int>(d.exponent)));
    if (text.size() <= width) return {std::move(text), count};
  }
  return {};
}

// Of the two forms the one with more significant digits is the nearer; with as many, the two
// show the same value and the fixed form reads more easily.
std::string formatDigitsWithin(double value, int significant, char letter, std::size_t width) {
  std::string text = formatDigits(value, significant, letter);
  if (text.size() <= width) return text;
  const Decimal exact = exactDigits(std::fabs(value));
  const Shown fixed = nearestWithin(value, exact, significant, width, fixedForm);
  const Shown exponent = nearestWithin(
      value, exact, significant, width,
      [letter](const std::string& digits, int p) { return exponentForm(digits, p, letter); });
  return fixed.digits >= exponent.digits ? fixed.text : exponent.text;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Hands out the characters of a text with the blanks left out.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) { skipBlanks(); }
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void advance() {
    ++pos_;
    skipBlanks();
  }
  bool take(char c) {
    if (peek() != c) return false;
    advance();
    return true;
  }

 private:
  void skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Far beyond any exponent that still gives a finite, non-zero double, yet far from overflow
// when the position of the point is added.
constexpr std::int64_t exponentLimit = 1'000'000'000;

// Digits with at most one point; tells whether there was a digit. Leading zeros only move the
// point.
bool readMantissa(Reader& in, Decimal& d) {
  bool afterPoint = false;
  bool anyDigit = false;
  for (;;) {
    const char c = in.peek();
    if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else if (isDigit(c)) {
      anyDigit = true;
      if (c != '0' || !d.digits.empty()) d.digits += c;
      if (!afterPoint && !d.digits.empty()) ++d.exponent;
      if (afterPoint && d.digits.empty()) --d.exponent;
    } else {
      return anyDigit;
    }
    in.advance();
  }
}

// A letter, an optional sign and digits; a letter not followed by digits adds nothing.
std::int64_t readExponent(Reader& in) {
  const char letter = in.peek();
  if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return 0;
  in.advance();
  const bool negative = in.take('-');
  if (!negative) in.take('+');
  std::int64_t power = 0;
  while (isDigit(in.peek())) {
    power = std::min(power * 10 + (in.peek() - '0'), exponentLimit);
    in.advance();
  }
  return negative ? -power : power;
}

// The correctly rounded double of 0.digits times 10^exponent, given as d.ddd...e(exponent - 1)
// so that the exponent in the text stays small. A value beyond the largest double is that
// double: the text of the largest double itself lies beyond it, and an infinite parameter
// would have no text at all.
double nearestDouble(const Decimal& d) {
  constexpr std::int64_t beyondMax = std::numeric_limits<double>::max_exponent10 + 2;
  constexpr std::int64_t belowMin = std::numeric_limits<double>::min_exponent10 - 20;
  constexpr double largest = std::numeric_limits<double>::max();
  if (d.exponent > beyondMax) return largest;
  if (d.exponent < belowMin) return 0;
  const std::string text =
      d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent - 1);
  const DecimalRead read = readDecimal(text);
  if (read.outOfRange) return d.exponent > 0 ? largest : 0;
  return read.value;
}

}  // namespace

std::string formatNumber(float value) {
  return formatDigits(value, 7, 'E');
}
std::string formatNumber(double value) {
  return formatDigits(value, 16, 'D');
}

std::string formatNumberWithin(float value, std::size_t width) {
  return formatDigitsWithin(value, 7, 'E', width);
}
std::string formatNumberWithin(double value, std::size_t width) {
  return formatDigitsWithin(value, 16, 'D', width);
}

double parseNumber(std::string_view text) {
  checkBreak();
  Reader in(text);
  const bool negative = in.take('-');
  if (!negative) in.take('+');
  Decimal d;
  if (!readMantissa(in, d)) return 0;
  if (d.digits.empty()) return negative ? -0.0 : 0.0;
  d.exponent += readExponent(in);
  const double magnitude = nearestDouble(d);
  return negative ? -magnitude : magnitude;
}
