#include "services/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "services/run_system.h"
#include "services/stop.h"
#include "test_backend/test_backend.h"

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double largest = std::numeric_limits<double>::max();

struct Shown32 {
  float value;
  const char* text;
};

TEST(FormatNumber, ThirtyTwoBit) {
  const Shown32 cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {-2.0f, "-2"},
      {0.5f, " .5"},
      {50.0f, " 50"},
      {600.0f, " 600"},
      {-1.2345678901234f, "-1.234568"},
      {123.456f, " 123.456"},
      {0.03f, " .03"},  // 0.0299999993: the rounding carries through the nines
      {0.01f, " .01"},  // 0.0099999998
      {1e-7f, " .0000001"},
      {1e-8f, " 1E-08"},  // 9.99999994E-09 carries into the next power of ten
      {1e-9f, " 1E-09"},
      {9999999.0f, " 9999999"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {99999992.0f, " 9.999999E+07"},
      {1e15f, " 1E+15"},  // 999999986991104
      {-0.09999999403953552f, "-9.999999E-02"},
      // Exact ties: half up, where rounding to even would go down.
      {1234.5625f, " 1234.563"},
      {16777205.0f, " 1.677721E+07"},
      {-1234.5625f, "-1234.563"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

struct Shown64 {
  double value;
  const char* text;
};

TEST(FormatNumber, SixtyFourBit) {
  const Shown64 cases[] = {
      {0.0, " 0"},
      {-0.0, " 0"},
      {-2.0, "-2"},
      {0.5, " .5"},
      {0.0025, " .0025"},
      {600.0, " 600"},
      {123.456, " 123.456"},
      {-1.2345678901234, "-1.2345678901234"},
      {1.0 / 3, " .3333333333333333"},
      {2.0 / 3, " .6666666666666666"},
      {-0.7513020833333334, "-.7513020833333334"},
      {0.3, " .3"},  // 0.29999999999999998890
      {1e15, " 1000000000000000"},
      {1e16, " 1D+16"},
      {9007199254740993.0, " 9007199254740992"},
      {1e-16, " .0000000000000001"},  // 9.99999999999999979E-17 carries into the fixed form
      {1e-17, " 1D-17"},
      {1.5e-16, " 1.5D-16"},
      {1.5e-20, " 1.5D-20"},
      {1e24, " 1D+24"},  // 9.99999999999999983E+23
      {1e-100, " 1D-100"},
      {1.5e300, " 1.5D+300"},
      {-1e-305, "-1D-305"},  // 9.99999999999999996E-306
      // Zoom results as the dialog's fields receive them.
      {-1.5833333333333333, "-1.583333333333333"},
      {-0.33333333333333326, "-.3333333333333333"},
      {0.30434782608695654, " .3043478260869565"},
      {-0.04347826086956519, "-4.347826086956519D-02"},
      // An exact tie: half up, where rounding to even would go down.
      {1234567890123456.5, " 1234567890123457"},
      {-1234567890123456.5, "-1234567890123457"},
      {std::numeric_limits<double>::max(), " 1.797693134862316D+308"},
      {std::numeric_limits<double>::denorm_min(), " 4.940656458412465D-324"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

// std::bit_cast, which the web build's library lacks.
template <typename To, typename From>
To bitCast(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

std::uint64_t bitsOf(double v) {
  return bitCast<std::uint64_t>(v);
}

struct Read {
  const char* text;
  double value;
};

TEST(ParseNumber, ReadsTheNumberTheTextBeginsWith) {
  const Read cases[] = {
      {"12l", 12},
      {"-2", -2},
      {" .5", 0.5},
      {"0.5", 0.5},
      {" 1.234568E+07", 12345680},
      {"1D+16", 1e16},
      {"1-2", 1},
      {"--2", 0},
      {"", 0},
      {"-", 0},
      {"   -0.75  ", -0.75},
      {"2.5E", 2.5},
      {"2.5E+", 2.5},
      {"2.5d-", 2.5},
      {"1 2", 12},
      {"\t-\r\n3 . 5 E - 1", -0.35},
      {"1e 0 2", 100},
      {"+7", 7},
      {"1.2.3", 1.2},
      {"5..1", 5},
      {"3.", 3},
      {".", 0},
      {"E5", 0},
      {".e5", 0},
      {"1E+-2", 1},
      {"1e5", 1e5},
      {"1d-3", 0.001},
      {"1.5D+300", 1.5e300},
      {"-4.3478260", -4.347826},  // 10-character field texts after a zoom
      {" .30434782", 0.30434782},
      {"-.33333333", -0.33333333},
      {" 4.940656458412465D-324", std::numeric_limits<double>::denorm_min()},
      {"2.4703282292062328E-324", std::numeric_limits<double>::denorm_min()},
      {"2.4703282292062327E-324", 0},  // below half the smallest subnormal
      {"1.797693134862315807E+308", largest},
      // Beyond the largest double: that double, so that every text reads as a finite value.
      {" 1.797693134862316D+308", largest},  // the text of the largest double itself
      {"-1.797693134862316D+308", -largest},
      {"1.7976931348623158E+308", largest},  // the tie with 2^1024, which is no double
      {"1D999", largest},                    // typed into a 10-character field
      {"-1D999", -largest},
      {"1e400", largest},
      {"-1e400", -largest},
      {"1e-400", 0},
      {"-1e-400", -0.0},
      {"-0", -0.0},
      {"-0.000", -0.0},
      {"9007199254740993", 9007199254740992},  // a tie: to even
  };
  for (const auto& c : cases) {
    const double got = parseNumber(c.text);
    EXPECT_EQ(bitsOf(got), bitsOf(c.value)) << '"' << c.text << "\" read " << got;
  }
}

struct LongRead {
  std::string text;
  double value;
};

TEST(ParseNumber, LongTextsAndHugeExponents) {
  const std::string zeros(5000, '0');
  const LongRead cases[] = {
      {"1E99999999999", largest},
      {"-1E99999999999999999999999", -largest},
      {"1E-99999999999", 0},
      {"0E99999999999", 0},
      {"." + zeros + "1E5001", 1},
      {"1" + zeros + "E-5000", 1},
      {"1" + zeros, largest},
      {"." + zeros + "1", 0},
      // Just above the tie between 2^53 and 2^53 + 2: the far digit decides.
      {"9007199254740993." + zeros + "1", 9007199254740994},
      {"9007199254740993." + zeros, 9007199254740992},
  };
  for (const auto& c : cases) {
    const double got = parseNumber(c.text);
    EXPECT_EQ(bitsOf(got), bitsOf(c.value)) << c.text.substr(0, 40) << " read " << got;
  }
}

// The first `count` decimal digits of |v|, as glibc's printf rounds them; 801 hold the exact
// expansion of any double.
std::string leadingDigits(double v, int count) {
  char text[900];
  std::snprintf(text, sizeof text, "%.*e", count - 1, std::fabs(v));
  const std::string digits(text);
  return digits.substr(0, 1) + digits.substr(2, static_cast<std::size_t>(count - 1));
}

// Whether |v| lies exactly halfway between two texts of `significant` digits: its exact
// expansion goes on with a 5 and then zeros only. Rounded to twenty digits more, a tie shows
// the same, and nearly every other value does not, so the exact expansion, slow to write, is
// written only for the few that do.
bool isTie(double v, int significant) {
  const auto first = static_cast<std::size_t>(significant);
  const auto halfway = [first](const std::string& digits) {
    return digits[first] == '5' && digits.find_first_not_of('0', first + 1) == std::string::npos;
  };
  return halfway(leadingDigits(v, significant + 21)) && halfway(leadingDigits(v, 801));
}

// The value that the text of v shows, worked out independently of formatNumber: glibc's
// printf writes the exact expansion and rounds it to even, strtod reads it back. Only an exact
// tie rounds differently, so a tie is first moved away from zero by one step of the 64-bit
// mantissa of a long double: far less than half a unit of the last digit shown, which a
// double's step need not be. A value shown beyond the largest double is that double.
static_assert(std::numeric_limits<long double>::digits >= 64);

double shownValue(double v, int significant) {
  const bool tie = isTie(v, significant);
  const long double wide = v;
  const long double toRound = tie ? std::nextafter(wide, std::copysign(HUGE_VALL, wide)) : wide;
  char text[40];
  std::snprintf(text, sizeof text, "%.*Le", significant - 1, toRound);
  const double value = std::strtod(text, nullptr);
  return std::isinf(value) ? std::copysign(largest, value) : value;
}

// Doubles over the whole range from random bit patterns, and, for the fixed form, whole
// numbers of up to 53 bits scaled down by up to 80 binary places.
double randomDouble(std::mt19937_64& random, bool anyBits) {
  const std::uint64_t bits = random();
  if (anyBits) return bitCast<double>(bits);
  const std::uint64_t shape = random();
  const auto mantissa = static_cast<double>((bits >> 11) >> (shape & 63));
  return std::ldexp(shape & 64 ? -mantissa : mantissa, -static_cast<int>((shape >> 7) % 81));
}

// Floats over the whole range, and whole numbers of up to 32 bits divided by 4096.
float randomFloat(std::mt19937& random, bool anyBits) {
  const auto bits = static_cast<std::uint32_t>(random());
  if (anyBits) return bitCast<float>(bits);
  const std::uint32_t shift = random() % 32;
  return static_cast<float>(bits >> shift) / 4096.0f;
}

TEST(NumberText, SixtyFourBitTextsReadBackAsTheValueShown) {
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 200000; ++i) {
    const double v = randomDouble(random, i % 2 == 0);
    if (!std::isfinite(v)) continue;
    const std::string text = formatNumber(v);
    ASSERT_LE(text.size(), 1u + 16 + 1 + 5) << text;
    ASSERT_EQ(bitsOf(parseNumber(text)), bitsOf(v == 0 ? 0.0 : shownValue(v, 16)))
        << std::hexfloat << v << " " << text;
  }
}

TEST(NumberText, ThirtyTwoBitTextsReadBackAsTheValueShown) {
  std::mt19937 random(20240611);
  for (int i = 0; i < 200000; ++i) {
    const float v = randomFloat(random, i % 2 == 0);
    if (!std::isfinite(v)) continue;
    const std::string text = formatNumber(v);
    ASSERT_LE(text.size(), 1u + 7 + 1 + 4) << text;
    ASSERT_EQ(bitsOf(parseNumber(text)), bitsOf(v == 0 ? 0.0 : shownValue(v, 7)))
        << std::hexfloat << v << " " << text;
  }
}

struct Fitted {
  double value;
  const char* text;
};

TEST(FormatNumberWithin, TheNearestTextOfTenCharacters) {
  const Fitted cases[] = {
      // formatNumber's own text wherever it fits.
      {2, " 2"},
      {-2.0000000000000004, "-2"},
      {1e16, " 1D+16"},
      {1.5e-20, " 1.5D-20"},
      {-0.0, " 0"},
      // Fixed form, rounded rather than cut.
      {-1.5833333333333333, "-1.5833333"},
      {-0.33333333333333326, "-.33333333"},
      {-0.782608695652174, "-.7826087"},
      {0.30434782608695654, " .30434783"},
      {123456789.123, " 123456789"},
      {9.9999999999, " 10"},
      // Near zero the fixed form still holds more digits than the exponent form.
      {-0.04347826086956519, "-.04347826"},
      {0.000012345678, " .00001235"},  // four digits either way: the fixed form
      // Exponent form where it holds more.
      {0.0000012345678, " 1.235D-06"},
      {12345678901.5, " 1.235D+10"},
      {-1.2345678901234e-20, "-1.235D-20"},
      {1.2345678901234e-100, " 1.23D-100"},
      {std::numeric_limits<double>::max(), " 1.8D+308"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumberWithin(c.value, 10), c.text) << c.value;
  EXPECT_EQ(formatNumberWithin(12345678.0f, 10), " 12345680");
  EXPECT_EQ(formatNumberWithin(9999999999.0f, 10), " 1E+10");
  EXPECT_EQ(formatNumberWithin(0.0299999993f, 10), " .03");
}

TEST(FormatNumberWithin, FitsAndStaysNearTheValue) {
  std::mt19937_64 random(20261223);
  for (int i = 0; i < 100000; ++i) {
    const double v = randomDouble(random, i % 2 == 0);
    if (!std::isfinite(v) || v == 0) continue;
    const std::string text = formatNumberWithin(v, 10);
    ASSERT_LE(text.size(), 10u) << text;
    const std::string full = formatNumber(v);
    if (full.size() <= 10) {
      ASSERT_EQ(text, full);
      continue;
    }
    // At least three digits survive even with a three-digit exponent.
    const double back = parseNumber(text);
    ASSERT_LE(std::fabs(back / v - 1), 5e-3) << std::hexfloat << v << " " << text;
  }
}

// Their texts lie beyond them, rounded up to fewer digits.
TEST(NumberText, TheLargestDoublesReadBackAsThemselves) {
  for (const double v : {largest, -largest}) {
    EXPECT_EQ(parseNumber(formatNumber(v)), v) << formatNumber(v);
    EXPECT_EQ(parseNumber(formatNumberWithin(v, 10)), v) << formatNumberWithin(v, 10);
  }
}

TEST(NumberText, ValuesWithoutATextStopWithOverflow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::function<void()> cases[] = {
      [] { formatNumber(infinity); },
      [] { formatNumber(-infinity); },
      [nan] { formatNumber(nan); },
      [] { formatNumber(std::numeric_limits<float>::infinity()); },
      [] { formatNumber(-std::numeric_limits<float>::quiet_NaN()); },
  };
  for (const auto& code : cases) {
    TestBackend b;
    b.onPoll = [](TestBackend& t) { t.keys.push("x"); };
    EXPECT_EQ(runSystem(b, code), failureExitStatus);
    EXPECT_NE(b.reports.find("Overflow"), std::string::npos) << b.reports;
  }
}

}  // namespace
