/*
 * Checks how a rectangle selected on the screen becomes a window of the plane, and how the
 * parameters survive a trip through ten-character field texts. The first tests work directly on
 * the global parameters and widget table: set up the defaults, select, write the texts, perhaps
 * edit them, then read them back. The later ones run the whole dialog on a test backend with
 * queued mouse readings or keys, and compare the parameters before and after.
 */
#include "control/zoom.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "services/image.h"
#include "services/keyboard.h"
#include "state/program_state.h"
#include "state/view_parameters.h"
#include "state/widget_table.h"
#include "support/screen_fixture.h"

namespace {

// Fields 1 to 10 land in slots 0 to 9. Trimming removes trailing blanks only, so the leading blank
// of a positive number stays in the expected texts.
std::array<std::string, 10> fieldTexts() {
  std::array<std::string, 10> texts;
  for (int i = 1; i <= 10; ++i) texts[i - 1] = widgetTable[i].text.trimmed();
  return texts;
}

// These tests have no fixture, and the parameters and table are globals, so each test calls this
// first to drop what an earlier one left behind.
void setUpDefaultView() {
  viewParameters = {};
  buildWidgetTable();
}

TEST(FieldTexts, ShowTheParametersAsNumberTexts) {
  setUpDefaultView();
  writeFieldTexts();
  const std::array<std::string, 10> expected = {" 2", " 50", "-2",   " .5", "-1",
                                                " 1", " 0",  " 600", " 0",  " 460"};
  EXPECT_EQ(fieldTexts(), expected);
}

TEST(FieldTexts, UneditedFieldsGiveBackTheExactValues) {
  setUpDefaultView();
  // The default window is 2.5 wide over 600 columns and 2 high over 460 rows. Column 100 therefore
  // maps to -2 + 100 * 2.5 / 600 = -1.58333, and row 50 to -1 + 50 * 2 / 460 = -.78261.
  selectionToPlane(100, 50, 400, 300);
  const ViewParameters zoomed = viewParameters;
  writeFieldTexts();
  // The texts are rounded, not cut: -0.782608695652174 shows as -.7826087.
  const std::array<std::string, 10> expected = {
      " 2",         " 50", "-1.5833333", "-.33333333", "-.7826087",
      " .30434783", " 0",  " 600",       " 0",         " 460"};
  EXPECT_EQ(fieldTexts(), expected);
  // Spoils two edges on purpose: the checks below can pass only if reading the fields puts the
  // exact values back.
  viewParameters.planeXMin = viewParameters.planeYMax = 99;
  readFieldTexts();
  EXPECT_EQ(viewParameters.planeXMin, zoomed.planeXMin);
  EXPECT_EQ(viewParameters.planeXMax, zoomed.planeXMax);
  EXPECT_EQ(viewParameters.planeYMin, zoomed.planeYMin);
  EXPECT_EQ(viewParameters.planeYMax, zoomed.planeYMax);
  EXPECT_EQ(viewParameters.planeXMin, -1.5833333333333333);
  EXPECT_EQ(viewParameters.planeYMin, -0.782608695652174);
}

TEST(FieldTexts, EditedFieldsAreReadFromTheirTexts) {
  setUpDefaultView();
  selectionToPlane(100, 220, 400, 300);  // the top edge lies just above the real axis
  const double top = viewParameters.planeYMin;
  writeFieldTexts();
  EXPECT_EQ(widgetTable[5].text.trimmed(), "-.04347826");
  const struct {
    int field;
    const char* text;
  } edits[] = {
      {2, "1000"},        // the iteration limit
      {4, "-.3333333"},   // a digit taken away
      {7, "100"},         // the screen window
      {8, "9999999999"},  // far beyond the screen
  };
  for (const auto& e : edits) widgetTable[e.field].text = e.text;
  readFieldTexts();
  EXPECT_EQ(viewParameters.iterationLimit, 1000.0f);
  EXPECT_EQ(viewParameters.planeXMax, -0.3333333);
  EXPECT_EQ(viewParameters.screenX1, 100);
  EXPECT_EQ(viewParameters.screenX2, 9999999999.0);
  EXPECT_EQ(viewParameters.planeYMin, top) << "a field near the axis keeps its value";
  EXPECT_EQ(viewParameters.escapeRadius, 2);
}

TEST(FieldTexts, ATextEditedBackToWhatWasWrittenGivesTheExactValue) {
  setUpDefaultView();
  selectionToPlane(100, 220, 400, 300);
  const double top = viewParameters.planeYMin;
  writeFieldTexts();
  // Two writes, the second restoring the text as first written. Parsing it would give -0.04347826
  // and lose the further digits of the exact edge, so what counts is the text at reading time, not
  // whether it was touched.
  widgetTable[5].text = "-.0434782";
  widgetTable[5].text = "-.04347826";
  readFieldTexts();
  EXPECT_EQ(viewParameters.planeYMin, top);
}

TEST(FieldTexts, ALimitTypedBeyondThirtyTwoBitDigitsIsRoundedToThirtyTwoBits) {
  setUpDefaultView();
  // This limit fits a 32-bit float exactly, but its text keeps seven significant digits, so
  // parsing the unedited text would give 12345680.
  viewParameters.iterationLimit = 12345678;
  writeFieldTexts();
  EXPECT_EQ(widgetTable[2].text.trimmed(), " 12345680");
  readFieldTexts();
  EXPECT_EQ(viewParameters.iterationLimit, 12345678.0f) << "unedited, the exact limit";
  widgetTable[2].text = "9999999999";
  readFieldTexts();
  EXPECT_EQ(viewParameters.iterationLimit, 1e10f);
}

// Zooms deeper and deeper into a small corner of the picture, through the texts each time.
TEST(FieldTexts, DeepZoomsKeepTheWindowApart) {
  setUpDefaultView();
  for (int zoom = 0; zoom < 15; ++zoom) {
    // The selection spans 120 of 600 columns and 92 of 460 rows, a fifth each way. Fifteen rounds
    // shrink the width from 2.5 to about 8e-11, too little to show in ten characters.
    selectionToPlane(300, 230, 420, 322);
    writeFieldTexts();
    readFieldTexts();
  }
  const ViewParameters& v = viewParameters;
  EXPECT_LT(v.planeXMin, v.planeXMax);
  EXPECT_LT(v.planeYMin, v.planeYMax);
  EXPECT_EQ(widgetTable[3].text.str(), widgetTable[4].text.str())
      << "ten characters no longer tell the edges apart, the values still do";
}

// The dialog runs in these tests, closed by a key or a click at once.
struct Zoom {
  ViewParameters before, after;
  RenderCursor cursor;
};

// The setup callback runs on the fresh screen before the first snapshot, so its changes count as
// the state before the dialog. The cursor goes in through the result, where the caller finds it as
// the dialog left it.
Zoom zoomWith(
    TestBackend& b, float ax, float ay, float bx, float by, RenderCursor cursor,
    const std::function<void()>& setUp = [] {}) {
  Zoom z;
  z.cursor = cursor;
  const int status = onFreshScreen(b, [&] {
    saveArea.assign(saveAreaWords, 0);
    setUp();
    z.before = viewParameters;
    zoomAndEdit(ax, ay, bx, by, z.cursor);
    z.after = viewParameters;
  });
  EXPECT_EQ(status, 0) << b.reports;
  return z;
}

// Compares exactly, without a tolerance, and the draw mode with its trailing blanks. A new
// parameter must be added here by hand, or the cancel test will not notice when it changes.
bool sameParameters(const ViewParameters& a, const ViewParameters& b) {
  return a.drawMode == b.drawMode && a.cancelFlag == b.cancelFlag &&
         a.colourFactor == b.colourFactor && a.iterationLimit == b.iterationLimit &&
         a.escapeRadius == b.escapeRadius && a.abortFlag == b.abortFlag &&
         a.planeXMax == b.planeXMax && a.planeXMin == b.planeXMin && a.planeYMax == b.planeYMax &&
         a.planeYMin == b.planeYMin && a.screenX1 == b.screenX1 && a.screenY1 == b.screenY1 &&
         a.screenX2 == b.screenX2 && a.screenY2 == b.screenY2 && a.scaleX == b.scaleX &&
         a.scaleY == b.scaleY;
}

TEST(ZoomAndEdit, AcceptedTheSelectionBecomesThePlaneWindow) {
  TestBackend b;
  b.readings = {{2, 300, 300}, {0, 300, 300}};  // the right button accepts
  const Zoom z = zoomWith(b, 100, 50, 400, 300, {282, 94});
  EXPECT_EQ(z.after.planeXMin, -1.5833333333333333);
  // Spelled out as a calculation because the comparison is exact and a shortened decimal would not
  // match.
  EXPECT_EQ(z.after.planeXMax, -2 + 400 * (2.5 / 600));
  EXPECT_EQ(z.after.planeYMin, -0.782608695652174);
  EXPECT_EQ(z.after.screenX2, 600);
  EXPECT_EQ(z.after.cancelFlag, 0);
  EXPECT_EQ(z.cursor.x, 0);
  EXPECT_EQ(z.cursor.y, 0);
}

TEST(ZoomAndEdit, DraggedBackwardsTheWindowIsMirrored) {
  TestBackend b;
  b.readings = {{2, 300, 300}, {0, 300, 300}};
  // The first corner sets the minimum edges even when it is the larger one: column 400 gives a
  // planeXMin of about -0.333, and column 100 a planeXMax of about -1.583.
  const Zoom z = zoomWith(b, 400, 300, 100, 50, {0, 0});
  EXPECT_GT(z.after.planeXMin, z.after.planeXMax);
  EXPECT_GT(z.after.planeYMin, z.after.planeYMax);
  EXPECT_EQ(z.after.planeXMax, -1.5833333333333333);
}

TEST(ZoomAndEdit, ACancelKeepsEveryParameterAndTheCursor) {
  const auto interruptedView = [] {
    viewParameters.drawMode = "XOR       ";  // chosen in an earlier dialog, not yet trimmed
    viewParameters.abortFlag = 1;
    viewParameters.colourFactor = 16.0f / 50;
    viewParameters.planeXMin = -0.7436438870371587;  // a deep view: ten characters are too few
    viewParameters.planeXMax = -0.7436438870369587;
    viewParameters.planeYMin = 0.1318259042053;
    viewParameters.planeYMax = 0.1318259042055;
    // The scales depend on the window set above and are part of the comparison, so they are
    // brought up to date before the snapshot is taken.
    computeScales();
  };
  TestBackend b;
  b.keys.push("\x1b");
  const Zoom z = zoomWith(b, 100, 50, 400, 300, {188, 282}, interruptedView);
  EXPECT_TRUE(sameParameters(z.after, z.before));
  EXPECT_EQ(z.cursor.x, 188);
  EXPECT_EQ(z.cursor.y, 282);
}

}  // namespace
