// The proof that an orbit never escapes: its rounding, its refusals and acceptances, and the
// counters that use it held to the reference's counts on points chosen to be hard for it.
#include "render/fast/orbit_proof.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "render/fast/escape_count.h"
#include "render/reference/evaluate_point.h"
#include "state/view_parameters.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double pi = std::numbers::pi;

using Complex = std::complex<double>;

PlanePoint planePoint(Complex c) {
  return {c.real(), c.imag()};
}

// The point of the main cardioid whose fixed point has the multiplier mu, and of the period-2
// bulb whose 2-cycle has it.
PlanePoint cardioid(double radius, double angle) {
  const Complex mu = std::polar(radius, angle);
  return planePoint(mu / 2.0 - mu * mu / 4.0);
}

PlanePoint periodTwoBulb(double radius, double angle) {
  return planePoint(-1.0 + std::polar(radius, angle) / 4.0);
}

// Points chosen to be hard for the proof: near the boundaries of the cardioid and the bulbs,
// from inside and outside, near parabolic points, at the edge of double precision.
std::vector<PlanePoint> hardPoints() {
  std::vector<PlanePoint> points;
  for (const double angle : {0.3, 1.0, 2.0, 2.5, pi / 2, 2 * pi / 3, 2 * pi / 5, pi}) {
    for (const double radius : {0.5, 0.99, 0.999, 1 - 1e-5, 1 - 1e-9, 1 + 1e-9, 1 + 1e-5, 1.01}) {
      points.push_back(cardioid(radius, angle));
      points.push_back(periodTwoBulb(radius, angle + 0.1));
    }
  }
  // Small bulbs, on the real axis and off it, at their centres and beside them.
  const Complex centres[] = {{-1.7548776662466927, 0},
                             {-1.3107026413368328, 0},
                             {-1.9407998065294847, 0},
                             {-0.12256116687665362, 0.74486176661974424},
                             {0.28227139076691034, 0.53006061757852},
                             {-0.50434017544749, 0.56276576156480},
                             {-1.1583, 0.2497}};
  for (const Complex centre : centres) {
    for (const Complex offset : {Complex{0, 0}, {1e-3, 0}, {0, 1e-3}, {-1e-6, 1e-6}, {3e-2, 0}})
      points.push_back(planePoint(centre + offset));
  }
  // Near parabolic points: the cusp, the roots of the bulbs, the cusp of the period-3 window.
  for (const double e : {1e-3, 1e-5, 1e-7, 1e-9, 1e-12, 1e-15}) {
    for (const PlanePoint p :
         {PlanePoint{0.25 + e, 0}, PlanePoint{0.25 - e, 0}, PlanePoint{0.25, e},
          PlanePoint{-0.75, e}, PlanePoint{-0.75 - e, 0}, PlanePoint{-0.75 + e, 0},
          PlanePoint{-1.75 + e, 0}, PlanePoint{-1.75 - e, 0}, PlanePoint{-1.25 - e, e}})
      points.push_back(p);
  }
  for (const double radius : {1 - 1e-6, 1 + 1e-6}) {
    for (const double turn : {1.0 / 3, 1.0 / 4, 2.0 / 5, 1.0 / 7}) {
      points.push_back(cardioid(radius, 2 * pi * turn));
      points.push_back(periodTwoBulb(radius, 2 * pi * turn));
    }
  }
  // A tiny view window across the cardioid's edge, a step of a few units in the last place.
  const PlanePoint edge = cardioid(1, 1.0);
  for (int i = -2; i <= 2; ++i) {
    for (int j = -2; j <= 2; ++j) points.push_back({edge.cr + i * 0x1p-52, edge.ci + j * 0x1p-53});
  }
  // Huge, subnormal and exactly representable edge cases.
  for (const PlanePoint p :
       {PlanePoint{1e300, 0}, PlanePoint{-1e300, 1e300}, PlanePoint{1e155, 0},
        PlanePoint{0, 1e-310}, PlanePoint{4.9e-324, 0},
        PlanePoint{-1e-320, 2.2250738585072014e-308}, PlanePoint{0, 0}, PlanePoint{-2, 0},
        PlanePoint{-2 - 0x1p-51, 0}, PlanePoint{-1, 0}, PlanePoint{0, 1}, PlanePoint{-0.0, -0.0}})
    points.push_back(p);
  return points;
}

struct Rule {
  double radius;
  float limit;
};

ViewParameters viewWith(const Rule& r) {
  ViewParameters v;
  v.escapeRadius = r.radius;
  v.iterationLimit = r.limit;
  return v;
}

std::vector<EscapeCounter> counters() {
  std::vector<EscapeCounter> all = {countEscapesPortable};
  if (const EscapeCounter vector = vectorEscapeCounter()) all.push_back(vector);
  return all;
}

void expectReferenceCounts(const std::vector<PlanePoint>& points, const Rule& r) {
  const ViewParameters v = viewWith(r);
  const EscapeRule rule = escapeRuleOf(v);
  const std::atomic<bool> stop{false};
  std::vector<std::int16_t> expected;
  for (const PlanePoint& c : points) expected.push_back(escapeCount(c, v));
  for (std::size_t i = 0; i < points.size(); ++i)
    ASSERT_EQ(countEscape(points[i], rule), expected[i])
        << "c (" << points[i].cr << ", " << points[i].ci << ") radius " << r.radius << " limit "
        << r.limit;
  for (const EscapeCounter counter : counters()) {
    std::vector<std::int16_t> counts(points.size(), -1);
    ASSERT_TRUE(counter(points.data(), counts.data(), points.size(), rule, stop));
    for (std::size_t i = 0; i < points.size(); ++i)
      ASSERT_EQ(counts[i], expected[i]) << "batch: c (" << points[i].cr << ", " << points[i].ci
                                        << ") radius " << r.radius << " limit " << r.limit;
  }
}

TEST(OrbitProof, HardPointsCountAsTheReference) {
  const Rule rules[] = {{2, 32767},     {2, 1000},    {2, 50.5f},  {2, 1},       {2, 2},
                        {2, 3},         {2, -3},      {2, 40000},  {2, nan},     {0, 32767},
                        {-1, 32767},    {-0.0, 50},   {1, 32767},  {1.5, 32767}, {1e-170, 32767},
                        {1e300, 32767}, {inf, 32767}, {nan, 32767}};
  const auto points = hardPoints();
  for (const Rule& r : rules) expectReferenceCounts(points, r);
}

// A lane of a vector counter runs beside others that start and stop around it: each hard point
// alone and the table in reverse give the lanes other neighbours.
TEST(OrbitProof, HardPointsCountAsTheReferenceAloneAndReversed) {
  auto points = hardPoints();
  for (const PlanePoint& c : points) expectReferenceCounts({c}, {2, 32767});
  std::reverse(points.begin(), points.end());
  expectReferenceCounts(points, {2, 32767});
}

// The orbit of c from 0, and the squared distance of its value n from its value n - p.
struct Orbit {
  std::vector<Complex> values{0};
  Orbit(PlanePoint c, int passes) {
    for (int n = 0; n < passes; ++n) {
      const Complex z = values.back();
      values.push_back(
          {z.real() * z.real() - z.imag() * z.imag() + c.cr, z.real() * 2 * z.imag() + c.ci});
    }
  }
  OrbitReturn at(int n, int p) const {
    return {values[n].real(), values[n].imag(), p, std::norm(values[n] - values[n - p])};
  }
};

// Points outside the set whose orbits stay near a cycle or a parabolic point for a long time
// before they escape: no attempt before the escape may claim they never do.
TEST(OrbitProof, RefusesOrbitsThatEscapeLater) {
  const PlanePoint slow[] = {{0.25 + 1e-5, 0},        {0.25 + 1e-7, 0},
                             {0.26, 0.0015},          {-0.75, 1e-4},
                             {-0.75, 3e-3},           cardioid(1 + 1e-4, 1.0),
                             cardioid(1 + 1e-4, 2.5), periodTwoBulb(1 + 1e-4, 0.7)};
  const ViewParameters v = viewWith({2, 32767});
  const double threshold = escapeThreshold(2);
  for (const PlanePoint& c : slow) {
    const int escapesAt = escapeCount(c, v);
    ASSERT_LT(escapesAt, 32767) << "c (" << c.cr << ", " << c.ci << ") does not escape";
    const Orbit orbit(c, escapesAt);
    int claims = 0;
    for (int n = 1; n < escapesAt; n += n < 3000 ? 1 : 7) {
      for (const int p : {1, 2, 3, 4, 6, 8, 16, 64}) {
        if (p <= n) claims += proveNeverEscapes(c, orbit.at(n, p), threshold).neverEscapes;
      }
    }
    EXPECT_EQ(claims, 0) << "c (" << c.cr << ", " << c.ci << ") escapes at " << escapesAt;
  }
}

struct Interior {
  PlanePoint c;
  int period;
};

// Points well inside the cardioid and the bulbs, after a few hundred passes: the proof closes
// with the cycle's period, with a multiple of it, and with no proof at all where nothing can
// stay below a threshold of -inf or NaN.
TEST(OrbitProof, AcceptsTypicalInteriorPoints) {
  const Interior points[] = {{{0, 0}, 1},
                             {{-0.5, 0}, 1},
                             {{0.2, 0.3}, 1},
                             {cardioid(0.9, 2.0), 1},
                             {{-1, 0}, 2},
                             {periodTwoBulb(0.8, 1.0), 2},
                             {{-1.7548776662466927, 0}, 3},
                             {{-0.12256116687665362, 0.74486176661974424}, 3},
                             {{-1.3107026413368328, 0}, 4},
                             {{0.28227139076691034, 0.53006061757852}, 4}};
  const double threshold = escapeThreshold(2);
  for (const Interior& p : points) {
    const Orbit orbit(p.c, 400);
    for (const int period : {p.period, 8 * p.period}) {
      EXPECT_TRUE(proveNeverEscapes(p.c, orbit.at(400, period), threshold).neverEscapes)
          << "c (" << p.c.cr << ", " << p.c.ci << ") period " << period;
    }
    // Below the largest squared modulus on the cycle a later value is beyond the threshold.
    double largest = 0;
    for (int k = 1; k <= p.period; ++k)
      largest = std::max(largest, std::norm(orbit.values[400 - k]));
    if (largest > 0) {
      EXPECT_FALSE(proveNeverEscapes(p.c, orbit.at(400, p.period), largest * 0.999).neverEscapes);
    }
    EXPECT_FALSE(proveNeverEscapes(p.c, orbit.at(400, p.period), -inf).neverEscapes);
    EXPECT_FALSE(proveNeverEscapes(p.c, orbit.at(400, p.period), nan).neverEscapes);
  }
}

TEST(OrbitProof, RefusesValuesThatAreNoNumbers) {
  const double threshold = escapeThreshold(2);
  for (const double bad : {nan, inf, -inf}) {
    EXPECT_FALSE(proveNeverEscapes({-0.5, 0}, {bad, 0, 1, 0}, threshold).neverEscapes);
    EXPECT_FALSE(proveNeverEscapes({-0.5, 0}, {0, bad, 1, 0}, threshold).neverEscapes);
    EXPECT_FALSE(proveNeverEscapes({bad, 0}, {0.1, 0, 1, 0}, threshold).neverEscapes);
  }
  EXPECT_FALSE(proveNeverEscapes({-0.5, 0}, {-0.36, 0, 0, 0}, threshold).neverEscapes);
}

// The counters stop interior orbits long before they repeat bit for bit.
TEST(OrbitProof, InteriorOrbitsStopEarly) {
  const EscapeRule rule = escapeRuleOf(viewWith({2, 32767}));
  for (const PlanePoint c : {PlanePoint{-0.5, 0}, PlanePoint{0.2, 0.3}, PlanePoint{-1, 0.1},
                             cardioid(0.99, 1.0), PlanePoint{-0.12, 0.74}}) {
    const EscapeOutcome outcome = countEscapeAndPasses(c, rule);
    EXPECT_EQ(outcome.count, 32767);
    EXPECT_LT(outcome.passes, 3000) << "c (" << c.cr << ", " << c.ci << ")";
  }
}

// Every point of a disk, its centre and points on its edge, passes to within the bound of the
// centre's pass, roundings included: disks from far below the roundings' size to far above it.
TEST(OrbitProof, APassStaysWithinTheDisksBound) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> plane(-2, 2), turn(0, 2 * pi);
  const auto passOf = [](PlanePoint c, Complex z) {
    return Complex{z.real() * z.real() - z.imag() * z.imag() + c.cr,
                   z.real() * 2 * z.imag() + c.ci};
  };
  for (int i = 0; i < 2000; ++i) {
    const PlanePoint c{plane(random) / 2, plane(random) / 2};
    const Complex z0{plane(random) / 2, plane(random) / 2};
    for (const double radius : {0.0, 1e-320, 1e-300, 1e-20, 1e-17, 1e-15, 1e-9, 1e-3, 0.5}) {
      const double bound = passedRadius(c, z0.real(), z0.imag(), radius);
      for (int k = 0; k < 8; ++k) {
        // The point rounded may fall outside a disk narrower than the doubles' spacing.
        const Complex z = z0 + std::polar(radius * (k == 0 ? 0 : 0.99), turn(random));
        const long double offsetR = static_cast<long double>(z.real()) - z0.real();
        const long double offsetI = static_cast<long double>(z.imag()) - z0.imag();
        if (std::sqrt(offsetR * offsetR + offsetI * offsetI) > radius) continue;
        const long double dr = static_cast<long double>(passOf(c, z).real()) - passOf(c, z0).real();
        const long double di = static_cast<long double>(passOf(c, z).imag()) - passOf(c, z0).imag();
        ASSERT_LE(std::sqrt(dr * dr + di * di), bound)
            << "c (" << c.cr << ", " << c.ci << ") z0 " << z0 << " radius " << radius;
      }
    }
  }
}

// roundedUp is at least the next double above its argument, and leaves inf and NaN alone.
TEST(OrbitProof, RoundsUpByAtLeastOneStep) {
  std::vector<double> values = {0,
                                std::numeric_limits<double>::denorm_min(),
                                3 * std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min() / 3,
                                std::nextafter(std::numeric_limits<double>::min(), 0.0),
                                std::numeric_limits<double>::min(),
                                0.1,
                                1,
                                std::nextafter(2.0, 0.0),
                                2,
                                3,
                                1e300,
                                std::nextafter(std::numeric_limits<double>::max(), 0.0)};
  for (int e = -1074; e <= 1023; e += 7) values.push_back(std::ldexp(1.37, e));
  for (const double v : values) EXPECT_GE(roundedUp(v), std::nextafter(v, inf)) << v;
  EXPECT_EQ(roundedUp(std::numeric_limits<double>::max()), inf);
  EXPECT_EQ(roundedUp(inf), inf);
  EXPECT_TRUE(std::isnan(roundedUp(nan)));
}

}  // namespace
