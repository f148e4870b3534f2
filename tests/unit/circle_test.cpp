/*
 * Checks the circles, ellipses and arcs of drawCircle by the pixels they leave lit. Most tests run
 * a drawing on a fresh screen, turn the lit pixels into a sorted set of offsets from the centre,
 * and hold that set against geometry worked out here (symmetry, distance from the ideal curve,
 * connectedness, angle ranges) or against another outline. The colour test reads the shared screen
 * directly, and the last test covers arguments that must stop the program and the extremes still
 * accepted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numbers>
#include <set>
#include <utility>

#include "services/screen.h"
#include "support/service_checks.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr int cx = 320, cy = 240;

// Offsets from the centre: x to the right, y up.
using Offset = std::pair<long long, long long>;
using Outline = std::set<Offset>;

// What the drawing leaves on a fresh screen, as offsets from (centreX, centreY).
Outline drawn(const std::function<void()>& draw, long long centreX = cx, long long centreY = cy) {
  drawOnFreshScreen(draw);
  Outline points;
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x)
      if (screen.at(x, y) != 0) points.insert({x - centreX, centreY - y});
  return points;
}

Outline circle(double radius) {
  return drawn([&] { drawCircle(cx, cy, radius, 15); });
}
Outline ellipse(double radius, double aspect) {
  return drawn([&] { drawCircle(cx, cy, radius, 15, aspect); });
}
Outline arc(double radius, double start, double end, double aspect = 1) {
  return drawn([&] { drawCircle(cx, cy, radius, 15, CircleArc{start, end}, aspect); });
}

Outline mirrored(const Outline& o, int sx, int sy, bool swapAxes) {
  Outline m;
  for (const auto& [x, y] : o) m.insert(swapAxes ? Offset{sy * y, sx * x} : Offset{sx * x, sy * y});
  return m;
}

// One piece, with no pixel that a diagonal step would make superfluous as a 2 x 2 block.
void expectThinAndConnected(const Outline& o) {
  // A flood fill from the first point in set order; the outline must not be empty, since begin()
  // could not be read then.
  Outline reached{*o.begin()}, todo = reached;
  while (!todo.empty()) {
    const auto [x, y] = *todo.begin();
    todo.erase(todo.begin());
    for (long long i = -1; i <= 1; ++i)
      for (long long j = -1; j <= 1; ++j)
        if (o.contains({x + i, y + j}) && reached.insert({x + i, y + j}).second)
          todo.insert({x + i, y + j});
  }
  EXPECT_EQ(reached.size(), o.size()) << "the outline is in pieces";
  for (const auto& [x, y] : o)
    EXPECT_FALSE(o.contains({x + 1, y}) && o.contains({x, y + 1}) && o.contains({x + 1, y + 1}))
        << "2 x 2 block at " << x << "," << y;
}

// Every point lies within half a pixel of the ellipse with radii a and b: the curve crosses
// the pixel's middle column or its middle row no further than half a pixel from the centre.
void expectNearEllipse(const Outline& o, double a, double b) {
  for (const auto& [x, y] : o) {
    const double dx = static_cast<double>(std::llabs(x)), dy = static_cast<double>(std::llabs(y));
    // Where the curve is steep only the row test can pass: with a = 3 and b = 2, the point (3, 1)
    // is 1 off in its column but |3 - 2.6| = 0.4 off in its row. Testing dx <= a and dy <= b first
    // keeps negative numbers out of the square roots.
    const bool nearInColumn =
        dx <= a && std::fabs(dy - b * std::sqrt(1 - dx * dx / (a * a))) <= 0.5;
    const bool nearInRow = dy <= b && std::fabs(dx - a * std::sqrt(1 - dy * dy / (b * b))) <= 0.5;
    EXPECT_TRUE(nearInColumn || nearInRow) << x << "," << y;
  }
}

// atan2 gives -pi to pi; adding a turn to negative results yields the 0 to 2 pi range the arc
// tests compare with. (0, -40) turns from -pi/2 into 3 pi/2, about 4.71.
double angleOf(const Offset& p) {
  const double a = std::atan2(static_cast<double>(p.second), static_cast<double>(p.first));
  return a < 0 ? a + 2 * pi : a;
}

TEST(Circle, RadiusZeroDrawsTheCentreOnly) {
  const Outline centre{{0, 0}};
  EXPECT_EQ(circle(0), centre);
  EXPECT_EQ(circle(0.5), centre);   // halves round to even
  EXPECT_EQ(circle(-0.4), centre);  // rounds to 0, which is not negative
  EXPECT_EQ(ellipse(0, 0.5), centre);
  EXPECT_EQ(arc(0, 4, 5.4), centre);
}

TEST(Circle, CirclesAreSymmetricOnePixelWideAndWithinHalfAPixel) {
  for (int r = 1; r <= 200; ++r) {
    SCOPED_TRACE(r);
    const Outline o = circle(r);
    EXPECT_EQ(o, mirrored(o, -1, 1, false));
    EXPECT_EQ(o, mirrored(o, 1, -1, false));
    EXPECT_EQ(o, mirrored(o, 1, 1, true));
    for (const auto& [x, y] : o) EXPECT_LE(std::fabs(std::hypot(x, y) - r), 0.5) << x << "," << y;
    EXPECT_TRUE(o.contains({r, 0}) && o.contains({0, r}));
    expectThinAndConnected(o);
  }
  // 10.5 goes down and 11.5 goes up, both to the even neighbour; truncating or rounding halves up
  // would fail one of the two.
  EXPECT_EQ(circle(10.5), circle(10));
  EXPECT_EQ(circle(11.5), circle(12));
}

TEST(Circle, EllipsesAreSymmetricOnePixelWideAndWithinHalfAPixel) {
  // An aspect up to 1 shrinks the vertical radius, a larger one the horizontal: 5 with 0.5 gives
  // 2.5, rounded to 2, and 200 with 3 gives 66.7, rounded to 67.
  const struct {
    double radius, aspect;
    long long a, b;  // horizontal and vertical radius
  } cases[] = {
      {3, 0.5, 3, 2},      {5, 0.5, 5, 2},      {3, 2, 2, 3},      {100, 0.5, 100, 50},
      {100, 0.9, 100, 90}, {200, 0.1, 200, 20}, {200, 3, 67, 200}, {150, 1.25, 120, 150},
      {37, 0.27, 37, 10},  {10, 0.1, 10, 1},    {60, 40, 2, 60},   {230, 1 / 0.99, 228, 230},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.radius << " aspect " << c.aspect);
    const Outline o = ellipse(c.radius, c.aspect);
    EXPECT_EQ(o, mirrored(o, -1, 1, false));
    EXPECT_EQ(o, mirrored(o, 1, -1, false));
    EXPECT_TRUE(o.contains({c.a, 0}) && o.contains({0, c.b}));
    expectNearEllipse(o, static_cast<double>(c.a), static_cast<double>(c.b));
    expectThinAndConnected(o);
  }
}

TEST(Circle, TheEyesOfTheAboutBox) {
  const Outline eye = ellipse(3, 0.5);
  long long width = 0, height = 0;
  for (const auto& [x, y] : eye) {
    width = std::max(width, std::llabs(x));
    height = std::max(height, std::llabs(y));
  }
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
}

TEST(Circle, AnEllipseWithARadiusRoundingToZeroIsALine) {
  Outline across, upright;
  for (long long i = -10; i <= 10; ++i) {
    across.insert({i, 0});
    upright.insert({0, i});
  }
  EXPECT_EQ(ellipse(10, 0), across);
  // 10 * 0.04 = 0.4 and, for the upright line, 10 / 30 = 0.33 both round to 0, so only the other
  // radius is left.
  EXPECT_EQ(ellipse(10, 0.04), across);
  EXPECT_EQ(ellipse(10, 30), upright);
  EXPECT_EQ(ellipse(10, -0.5), ellipse(10, 0.5));
}

TEST(Circle, AnArcHasThePointsFromItsStartToItsEndAngle) {
  const Outline full = circle(40);
  const Outline smile = arc(40, 4, 5.4);
  EXPECT_FALSE(smile.empty());
  EXPECT_TRUE(smile.contains({0, -40}));
  for (const Offset& p : full) {
    const double a = angleOf(p);
    EXPECT_EQ(smile.contains(p), a >= 4 && a <= 5.4) << p.first << "," << p.second;
  }
  for (const Offset& p : smile) EXPECT_LT(p.second, 0) << "above the centre: " << p.first;
  // The About box's short arc from s + 4 to s + 4.1 lies below the centre as well.
  for (const Offset& p : arc(40, 1.2 + 4, 1.2 + 4.1)) EXPECT_LT(p.second, 0);
  // Negative angles stand for their magnitudes and add no pixels, such as lines to the centre.
  EXPECT_EQ(arc(40, -4, -5.4), smile);
  EXPECT_EQ(arc(40, 0, 2 * pi), full);
  EXPECT_EQ(arc(40, -0.0, -2 * pi), full);
}

TEST(Circle, AnArcBetweenTwoOutlinePointsLightsThoseNearestItsEnds) {
  const struct {
    double radius, start, end, aspect;
  } cases[] = {
      {10, 0.3f + 4.0f, 0.3f + 4.1f, 1},  // a stroke across the About box's smile
      {40, 1.0, 1.001, 1},
      {200, 0.5, 0.5, 1},
      {50, 0.3, 0.3001, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.radius << " from " << c.start << " to " << c.end);
    const Outline whole = ellipse(c.radius, c.aspect);
    // Finds the outline point closest in angle, measured the shorter way round: 6.2 and 0.1 are 2
    // pi - 6.1, about 0.18, apart.
    const auto nearest = [&](double angle) {
      const auto distance = [&](const Offset& p) {
        const double d = std::fabs(angleOf(p) - angle);
        return std::min(d, 2 * pi - d);
      };
      return *std::ranges::min_element(
          whole, [&](const Offset& p, const Offset& q) { return distance(p) < distance(q); });
    };
    // Precondition of each case: no outline point lies between the two ends, or the expected set
    // below would be incomplete.
    for (const Offset& p : whole) ASSERT_FALSE(angleOf(p) >= c.start && angleOf(p) <= c.end);
    const Outline part = arc(c.radius, c.start, c.end, c.aspect);
    // Being a set, the expectation shrinks to one point when both ends share their nearest one, as
    // from 0.5 to 0.5.
    EXPECT_EQ(part, (Outline{nearest(c.start), nearest(c.end)}));
  }
}

TEST(Circle, AnArcFromALargerToASmallerAngleGoesThroughZero) {
  const Outline rightHalf = arc(30, 3 * pi / 2, pi / 2);
  for (const Offset& p : circle(30)) {
    const double a = angleOf(p);
    // The range wraps past 0, so one bound is enough: angles from about 4.71 up or from 1.57 down
    // belong to it.
    EXPECT_EQ(rightHalf.contains(p), a >= 3 * pi / 2 || a <= pi / 2) << p.first << "," << p.second;
  }
  EXPECT_TRUE(rightHalf.contains({30, 0}));
  EXPECT_FALSE(rightHalf.contains({-30, 0}));
}

TEST(Circle, EllipticArcsUseTheAngleOnTheScreen) {
  const Outline part = arc(50, 0.1, 0.8, 0.5);
  for (const Offset& p : ellipse(50, 0.5)) {
    const double a = angleOf(p);
    EXPECT_EQ(part.contains(p), a >= 0.1 && a <= 0.8) << p.first << "," << p.second;
  }
  // At 0.72 radians as seen, though at 1.05 along the ellipse's own parameter.
  EXPECT_TRUE(part.contains({25, 22}));
}

TEST(Circle, PointsOffTheScreenAreSkipped) {
  const Outline whole = circle(10);
  // The outline around (0, 0) as offsets from (cx, cy) is the whole one moved by (-cx, +cy).
  const Outline corner = drawn([] { drawCircle(0, 0, 10, 15); }, 0, 0);
  Outline expected;
  // Offsets have y up, so what lies below and right of the corner has y <= 0; (10, 0) and (0, -10)
  // stay.
  for (const auto& [x, y] : whole)
    if (x >= 0 && y <= 0) expected.insert({x, y});
  EXPECT_EQ(corner, expected);
}

// Each reading takes the rightmost point, 5 pixels from the centre. 21 shows as 15, but 260 shows
// as 4 and not 15, so 256 is dropped before the cap at 15 applies.
TEST(Circle, TheColourRuleApplies) {
  drawOnFreshScreen([] {
    drawCircle(100, 100, 5, 21);
    drawCircle(200, 100, 5, 256 + 4, 0.5);
    drawCircle(300, 100, 5, 1, CircleArc{0, pi});
  });
  EXPECT_EQ(screen.at(105, 100), 15);
  EXPECT_EQ(screen.at(205, 100), 4);
  EXPECT_EQ(screen.at(305, 100), 1);
}

// Outlines whose top passes 100 pixels below the top of the screen.
TEST(Circle, TheLargestRadiusStaysExact) {
  // The centre lies at y = 32867, far below the screen, so only the cap around the topmost point
  // is visible. 32767.4 rounds to r.
  constexpr int r = 32767, top = 100;
  const Outline o = drawn([] { drawCircle(cx, top + r, 32767.4, 15); }, cx, top + r);
  EXPECT_TRUE(o.contains({0, r}));
  for (const auto& [x, y] : o)  // the column left of x = 0 has no mirror image on the screen
    EXPECT_TRUE(x == -cx || o.contains({-x, y})) << x << "," << y;
  for (const auto& [x, y] : o) EXPECT_LE(std::fabs(std::hypot(x, y) - r), 0.5) << x << "," << y;
  // 32767 * 0.5 = 16383.5, a tie that goes to the even 16384.
  const int b = 16384;
  const Outline flat = drawn([] { drawCircle(cx, top + b, r, 15, 0.5); }, cx, top + b);
  EXPECT_TRUE(flat.contains({0, b}));
  expectNearEllipse(flat, r, b);
}

TEST(Circle, Failures) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // -0.6 rounds to -1 and is refused, while -0.4 in the first test rounds to 0 and draws.
  for (const double radius : {-1.0, -0.6, -1e12, nan})
    EXPECT_TRUE(stopsWithFailure("Illegal function call", [&] { drawCircle(cx, cy, radius, 15); }))
        << radius;
  // The limit applies after rounding: 32767.6 becomes 32768 and overflows.
  for (const double radius : {32768.0, 32767.6, 1e12, inf})
    EXPECT_TRUE(stopsWithFailure("Overflow", [&] { drawCircle(cx, cy, radius, 15, 0.5); }))
        << radius;
  // Angles may be one full turn in size at most, whatever their sign; 7 and -7 exceed 2 pi, about
  // 6.28.
  for (const auto& [start, end] : {std::pair{0.0, 2 * pi + 1e-9}, std::pair{-7.0, 1.0},
                                   std::pair{7.0, 1.0}, std::pair{0.0, nan}})
    EXPECT_TRUE(stopsWithFailure("Illegal function call",
                                 [&, start = start, end = end] {
                                   drawCircle(cx, cy, 10, 15, CircleArc{start, end});
                                 }))
        << start << " to " << end;
  EXPECT_TRUE(stopsWithFailure("Illegal function call", [&] { drawCircle(cx, cy, 10, 15, nan); }));
  drawOnFreshScreen([] {
    drawCircle(cx, cy, 32767, 15);
    drawCircle(cx, cy, 10, 15, CircleArc{-2 * pi, 2 * pi});
  });
}

}  // namespace
