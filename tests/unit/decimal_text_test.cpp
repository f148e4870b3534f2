// The decimal texts against the C++ library's own to_chars and from_chars, which the desktop
// build has: the web build, which has not, must make and read the same texts.
#include "backend/decimal_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Without a format, to_chars picks the shorter of fixed and scientific form. It writes no
// terminating zero, so the string is built up to the returned end pointer.
template <typename Real>
std::string libraryShortest(Real value) {
  char text[64];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// Copies as many bytes as Real has. A float takes the first four, the low half of bits on a
// little-endian machine, which is why the caller shifts the upper half down.
template <typename Real>
Real fromBits(std::uint64_t bits) {
  Real value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

template <typename Real>
std::vector<Real> edgeValues() {
  using Limits = std::numeric_limits<Real>;
  // The minus needs Real{0}: a plain -0 is the integer 0 and would lose the sign.
  return {0,
          -Real{0},
          1,
          -1,
          Real(0.1),
          Real(1e-5),
          Real(1e-4),
          Real(1e15),
          Real(1e16),
          Real(1e21),
          Real(123456.0),
          Limits::max(),
          Limits::min(),
          Limits::denorm_min(),
          Limits::infinity(),
          -Limits::infinity(),
          Limits::quiet_NaN(),
          Real(0.3),
          Real(2.5e-7),
          Real(1e7),
          Real(123456789.0)};
}

TEST(DecimalText, ShortestTextsAreTheLibrarys) {
  for (const double v : edgeValues<double>()) EXPECT_EQ(shortestDecimal(v), libraryShortest(v));
  for (const float v : edgeValues<float>()) EXPECT_EQ(shortestDecimal(v), libraryShortest(v));
  // The fixed form has 21 characters against 22 for 1.2345678901234568e+20, so it wins, and it
  // shows the exact value of the double instead of padding with zeros.
  EXPECT_EQ(shortestDecimal(123456789012345680000.0), "123456789012345683968");
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t bits = random();
    const auto d = fromBits<double>(bits);
    ASSERT_EQ(shortestDecimal(d), libraryShortest(d)) << std::hexfloat << d;
    // Values of few digits and moderate size, where the fixed form competes.
    const double few =
        std::ldexp(static_cast<double>(bits >> 40), static_cast<int>(bits % 90) - 60);
    // few is a 24-bit whole number times a power of two from -60 to 29, so it stays below 2^53;
    // random bit patterns mostly have exponents far too large or small for the fixed form.
    ASSERT_EQ(shortestDecimal(few), libraryShortest(few)) << std::hexfloat << few;
    const auto f = fromBits<float>(bits >> 32);
    ASSERT_EQ(shortestDecimal(f), libraryShortest(f)) << std::hexfloat << f;
  }
}

TEST(DecimalText, ScientificTextsAreTheLibrarys) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 2000; ++i) {
    const auto v = std::fabs(fromBits<double>(random()));
    if (!std::isfinite(v)) continue;
    // No double needs more than 767 significant digits, so precision 766 shows every value
    // exactly. The longest text, 768 characters plus an exponent such as e-308, fits the buffer.
    for (const int precision : {0, 6, 16, 766}) {
      char text[800];
      const auto end =
          std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, precision).ptr;
      ASSERT_EQ(scientificDecimal(v, precision), std::string(text, end)) << std::hexfloat << v;
    }
  }
}

TEST(DecimalText, ReadsWhatTheLibraryReads) {
  // 2.4e-324 and 2.5e-324 lie on either side of half the smallest subnormal double, about
  // 2.47e-324, so one rounds to zero and the other does not.
  const char* texts[] = {"1",
                         "-1",
                         "1.",
                         ".5",
                         "-.5",
                         "1e5",
                         "1E5",
                         "1e",
                         "1e+",
                         "1e-3x",
                         "+1",
                         " 1",
                         "",
                         "-",
                         ".",
                         "0x10",
                         "inf",
                         "-INF",
                         "infinity",
                         "nan",
                         "nan(12ab_)",
                         "nan(",
                         "1e400",
                         "-1e400",
                         "1e-400",
                         "1e-310",
                         "2.4e-324",
                         "2.5e-324",
                         "0e999999",
                         "0.000",
                         "12abc",
                         "4.9406564584124654e-324",
                         "179769313486231580793728971405301e276"};
  for (const char* text : texts) {
    double value = -7;
    const std::size_t size = std::strlen(text);
    const auto [end, error] = std::from_chars(text, text + size, value);
    const DecimalRead read = readDecimal(text);
    const auto used = static_cast<std::size_t>(end - text);
    EXPECT_EQ(read.outOfRange, error == std::errc::result_out_of_range) << text;
    // Nothing was readable, as in "+1" or " 1", so no characters may be used and there is no value
    // to compare.
    if (error == std::errc::invalid_argument) {
      EXPECT_EQ(read.used, 0u) << text;
      continue;
    }
    EXPECT_EQ(read.used, used) << text;
    // On a range error from_chars leaves value at -7, and a NaN never equals itself, so neither is
    // compared.
    if (error == std::errc{} && !std::isnan(value)) {
      EXPECT_EQ(read.value, value) << text;
      EXPECT_EQ(std::signbit(read.value), std::signbit(value)) << text;
    }
  }
}

}  // namespace
