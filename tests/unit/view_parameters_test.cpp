/*
 * Checks how screen pixels map to points of the plane, and how a selected rectangle becomes the
 * new plane window. The windows and scales live in one global, viewParameters, which the fixture
 * resets before each test. computeScales divides the plane window by the screen window, and
 * pixelToPlane uses the result. selectionToPlane replaces only the plane window, so computeScales
 * has to run again before the scales fit it.
 */
#include "state/view_parameters.h"

#include <gtest/gtest.h>

namespace {

class ViewParametersTest : public ::testing::Test {
 protected:
  void SetUp() override { viewParameters = {}; }
};

TEST_F(ViewParametersTest, DefaultViewScalesAndMapping) {
  computeScales();
  EXPECT_EQ(viewParameters.scaleX, 2.5 / 600);
  // The default plane window is 2.5 wide over 600 pixels and 2 high over 460.
  EXPECT_EQ(viewParameters.scaleY, 2.0 / 460);
  struct Case {
    float x, y;
    double cr, ci;
  };
  const Case cases[] = {
      {0, 0, -2, -1},
      {300, 230, -0.75, 0},
      {600, 460, 0.5, 1},
      // Beyond the window the mapping simply continues.
      {639, 469, 0.6625, 1.0391304347826087},
  };
  for (const Case& c : cases) {
    const PlanePoint p = pixelToPlane(c.x, c.y);
    EXPECT_DOUBLE_EQ(p.cr, c.cr) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(p.ci, c.ci) << c.x << "," << c.y;
  }
  // Subtract, multiply, add, in that order and in 64 bits.
  EXPECT_EQ(pixelToPlane(100, 50).cr, (100.0 - 0) * (2.5 / 600) + -2);
}

TEST_F(ViewParametersTest, SelectionBecomesThePlaneWindow) {
  selectionToPlane(100, 50, 400, 300);
  const auto& v = viewParameters;
  // 100 * 2.5 / 600 - 2.
  EXPECT_EQ(v.planeXMin, -1.5833333333333333);
  EXPECT_EQ(v.planeXMax, -0.33333333333333326);
  EXPECT_EQ(v.planeYMin, -0.782608695652174);
  EXPECT_EQ(v.planeYMax, 0.30434782608695654);
  // The screen window stays, and the scales still describe the old window.
  EXPECT_EQ(v.screenX1, 0);
  EXPECT_EQ(v.screenX2, 600);
  EXPECT_EQ(v.screenY1, 0);
  EXPECT_EQ(v.screenY2, 460);
  EXPECT_EQ(v.scaleX, 2.5 / 600);
  EXPECT_EQ(v.scaleY, 2.0 / 460);
}

TEST_F(ViewParametersTest, SelectionDraggedUpAndLeftIsMirrored) {
  selectionToPlane(400, 300, 100, 50);
  const auto& v = viewParameters;
  // The corners are not sorted, so the minimum may exceed the maximum.
  EXPECT_EQ(v.planeXMin, -0.33333333333333326);
  EXPECT_EQ(v.planeXMax, -1.5833333333333333);
  EXPECT_EQ(v.planeYMin, 0.30434782608695654);
  EXPECT_EQ(v.planeYMax, -0.782608695652174);
  computeScales();
  EXPECT_LT(v.scaleX, 0);
  EXPECT_LT(v.scaleY, 0);
}

}  // namespace
