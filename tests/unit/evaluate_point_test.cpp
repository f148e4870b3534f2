#include "render/reference/evaluate_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "services/screen.h"
#include "state/view_parameters.h"
#include "support/screen_fixture.h"

namespace {

// Puts the plane point c at pixel (0, 0); every other pixel maps to it too.
void viewOf(double cr, double ci, float limit) {
  auto& v = viewParameters;
  v.planeXMin = cr;
  v.planeYMin = ci;
  v.scaleX = 0;
  v.scaleY = 0;
  v.iterationLimit = limit;
  v.colourFactor = 16 / limit;
}

// Plane points on the real axis with a known number of iterations at radius 2: 3 escapes at
// once, 1.5 after 2, 1 after 3 (its second value has modulus exactly 2, which goes on), 0.5
// after 5, 0.4 after 7; 0 never escapes.
struct Count {
  double c;
  float limit;
  float colour;
};

TEST(EvaluatePoint, ColourOfTheIterationCount) {
  const Count cases[] = {
      {3, 50, 0},    {0, 50, 16},  // colourFactor 0.32: one pass gives 0, the limit 16
      {3, 32, 0},    {1, 32, 2},     {0.5, 32, 2},
      {0.4, 32, 4},                               // 0.5, 1.5, 2.5, 3.5: ties to even
      {3, 3, 5},     {1.5, 3, 11},   {0, 3, 16},  // colourFactor 5.3333335
      {3, 32767, 0}, {0, 32767, 16},
  };
  for (const Count& k : cases) {
    TestBackend b;
    float colour = -1;
    onFreshScreen(b, [&] {
      viewOf(k.c, 0, k.limit);
      colour = evaluatePoint(0, 0);
    });
    EXPECT_EQ(colour, k.colour) << "c " << k.c << " limit " << k.limit;
  }
}

TEST(EvaluatePoint, RadiusEdgeCases) {
  TestBackend b;
  onFreshScreen(b, [] {
    viewOf(1, 0, 32);
    viewParameters.escapeRadius = 2;  // |z2| = 2 exactly: not beyond the radius
    EXPECT_EQ(evaluatePoint(0, 0), 2);
    viewParameters.escapeRadius = -1;  // every point stops after its first pass
    viewOf(0, 0, 3);
    EXPECT_EQ(evaluatePoint(0, 0), 5);
  });
}

TEST(EvaluatePoint, LimitsThatAreNoWholeCountStopAtTheCounter) {
  TestBackend b;
  onFreshScreen(b, [] {
    for (const float limit : {-5.0f, 0.5f, 99999.0f}) {
      viewOf(0, 0, limit);
      // 32767 passes; the colour is whatever that count gives, and nothing stops.
      const float colour = evaluatePoint(0, 0);
      EXPECT_EQ(colour, static_cast<float>(std::nearbyint(32767 * double(16 / limit))));
    }
  });
}

TEST(EvaluatePoint, DrawModesCombineWithTheOldPixel) {
  struct Mode {
    std::string mode;
    int onScreen;
  };
  // Old pixel 9, plain colour 5 (one pass at limit 3).
  const Mode modes[] = {{"PSET", 5}, {"AND", 1},   {"XOR", 12},
                        {"OR", 13},  {"PSET ", 9}, {"pset", 9}};
  for (const Mode& m : modes) {
    TestBackend b;
    onFreshScreen(b, [&] {
      viewOf(3, 0, 3);
      viewParameters.drawMode = m.mode;
      setPixel(0, 0, 9);
      EXPECT_EQ(evaluatePoint(0, 0), 5) << m.mode;
      EXPECT_EQ(getPixel(0, 0), m.onScreen) << '"' << m.mode << '"';
    });
  }
}

TEST(EvaluatePoint, ColourSixteenOnScreen) {
  const std::pair<std::string, int> modes[] = {{"PSET", 15}, {"AND", 0}, {"XOR", 15}, {"OR", 15}};
  for (const auto& [mode, onScreen] : modes) {
    TestBackend b;
    onFreshScreen(b, [&, mode = mode, onScreen = onScreen] {
      viewOf(0, 0, 50);
      viewParameters.drawMode = mode;
      setPixel(0, 0, 7);
      EXPECT_EQ(evaluatePoint(0, 0), 16);
      EXPECT_EQ(getPixel(0, 0), onScreen) << mode;
    });
  }
}

TEST(EvaluatePoint, OffTheScreenIsEvaluatedButNotPlotted) {
  TestBackend b;
  onFreshScreen(b, [] {
    viewOf(0, 0, 50);
    const auto before = screen.pixels;
    for (const float x : {-1.0f, 640.0f, 40000.0f, 1e12f}) EXPECT_EQ(evaluatePoint(x, 0), 16);
    EXPECT_EQ(screen.pixels, before);
  });
}

}  // namespace
