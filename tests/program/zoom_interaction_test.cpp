// Zooms driven by replay scripts, from the drag through the dialog to the next picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/program.h"
#include "render/block_renderer.h"
#include "services/screen.h"
#include "state/view_parameters.h"
#include "support/observed_run.h"
#include "support/replay_steps.h"
#include "support/screen_fixture.h"

namespace {

using namespace steps;

// A drag that passes its middle on the way.
std::string dragBetween(int ax, int ay, int bx, int by) {
  // The midpoint uses integer division: a drag from (300, 230) to (360, 276) passes (330, 253),
  // and an odd sum loses its half.
  return drag({ax, ay}, {(ax + bx) / 2, (ay + by) / 2}, {bx, by});
}

// The first picture, then a drag and the menu's "PIESIMO SAVYBES".
std::string openDialogFor(int ax, int ay, int bx, int by) {
  // The colours have to be stopped before the drag, since a click during the cycling serves to
  // stop it.
  return renderAndStopCycling() + dragBetween(ax, ay, bx, by) + chooseProperties();
}

// The right button alone accepts wherever the pointer is.
const std::string acceptByRightClick = press("right") + release();

// The next picture completes, a click stops its colours and Esc ends the program.
const std::string finishAndQuit = untilRendered() + press() + release() + key("Esc");

// The default picture with each view drawn over it in turn, each from the top-left corner of
// its screen window.
Screen picturesOver(const std::vector<ViewParameters>& views) {
  Screen drawn = defaultPicture();
  TestBackend b;
  onFreshScreen(b, [&] {
    // Only the pixels are carried over, so the first view is drawn on the default picture, and
    // each later one on what the views before it left.
    screen.pixels = drawn.pixels;
    for (const ViewParameters& v : views) {
      // renderView takes its view from the global parameters, so each view is stored there before
      // its render and gets a new cursor at its own window's corner.
      viewParameters = v;
      RenderCursor cursor{static_cast<float>(v.screenX1), static_cast<float>(v.screenY1)};
      renderView(cursor, 16);
    }
    drawn = screen;
  });
  return drawn;
}

// The default view zoomed to the selection, with the given draw mode.
ViewParameters zoomedView(float ax, float ay, float bx, float by, const std::string& mode) {
  ViewParameters v;
  // selectionToPlane maps through the global parameters and writes its result back there.
  // Resetting them first makes the mapping start from the default view, whatever an earlier run
  // left.
  viewParameters = {};
  selectionToPlane(ax, ay, bx, by);
  v.planeXMin = viewParameters.planeXMin;
  v.planeXMax = viewParameters.planeXMax;
  v.planeYMin = viewParameters.planeYMin;
  v.planeYMax = viewParameters.planeYMax;
  // The global goes back to the defaults, so a caller loses whatever it held. Expected views must
  // therefore be worked out before a run, or after its results have been checked.
  viewParameters = {};
  v.drawMode = mode;
  return v;
}

// What outlives the ObservedRun; the final view and picture are read from the globals
// viewParameters and screen instead.
struct ZoomRun {
  int status;
  bool dialogSeen = false;
  std::string reports;
};

ZoomRun runScript(const std::string& script) {
  ZoomRun result{};
  // The dialog is closed again by the end of the script, so one poll that shows it is remembered
  // for good.
  ObservedRun run(script,
                  [&](int) { result.dialogSeen = result.dialogSeen || propertiesDialogShown(); });
  result.status = run.run();
  result.reports = run.reports();
  return result;
}

// The comparison is exact, without a tolerance, so a value rounded on its way through the dialog's
// texts fails it. The draw mode and the flags are left out; tests that care check them separately.
void expectSameView(const ViewParameters& a, const ViewParameters& b) {
  EXPECT_EQ(a.iterationLimit, b.iterationLimit);
  EXPECT_EQ(a.escapeRadius, b.escapeRadius);
  EXPECT_EQ(a.planeXMin, b.planeXMin);
  EXPECT_EQ(a.planeXMax, b.planeXMax);
  EXPECT_EQ(a.planeYMin, b.planeYMin);
  EXPECT_EQ(a.planeYMax, b.planeYMax);
  EXPECT_EQ(a.screenX1, b.screenX1);
  EXPECT_EQ(a.screenX2, b.screenX2);
  EXPECT_EQ(a.screenY1, b.screenY1);
  EXPECT_EQ(a.screenY2, b.screenY2);
}

class Zoom : public ::testing::Test {
 protected:
  void SetUp() override { defaultPicture(); }
};

TEST_F(Zoom, EachDrawModeInBothDragDirections) {
  // Each mode has one case that ends in a right click and one that ends in the ordinary accept.
  // XOR alone takes two different rectangles; the other modes drag the same one both ways.
  const struct {
    const char* mode;
    int ax, ay, bx, by;
    bool rightClick;
  } cases[] = {
      {"PSET", 100, 50, 400, 300, false}, {"PSET", 400, 300, 100, 50, true},
      {"XOR", 100, 50, 400, 300, true},   {"XOR", 420, 330, 60, 20, false},
      {"AND", 250, 100, 380, 210, false}, {"AND", 380, 210, 250, 100, true},
      {"OR", 50, 400, 590, 20, false},    {"OR", 590, 20, 50, 400, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " from " + std::to_string(c.ax) + "," +
                 std::to_string(c.ay));
    // Computed before the run, because both zoomedView and picturesOver write the global
    // parameters that afterwards hold the program's result.
    const ViewParameters expected =
        zoomedView(static_cast<float>(c.ax), static_cast<float>(c.ay), static_cast<float>(c.bx),
                   static_cast<float>(c.by), c.mode);
    const Screen picture = picturesOver({expected});
    const ZoomRun run = runScript(openDialogFor(c.ax, c.ay, c.bx, c.by) + chooseMode(c.mode) +
                                  (c.rightClick ? acceptByRightClick : accept()) + finishAndQuit);
    EXPECT_EQ(run.status, 0) << run.reports;
    EXPECT_TRUE(run.dialogSeen);
    expectSameView(viewParameters, expected);
    EXPECT_EQ(viewParameters.drawMode, c.mode);
    EXPECT_TRUE(screen.pixels == picture.pixels);
  }
}

TEST_F(Zoom, EditedLimitAndScreenWindow) {
  // Only the limit and the screen window are edited; the plane window still comes from the
  // selection as mapped through the default screen window.
  ViewParameters expected = zoomedView(100, 50, 400, 300, "PSET");
  expected.iterationLimit = 100;
  expected.screenX1 = 100;
  expected.screenX2 = 500;
  expected.screenY1 = 50;
  expected.screenY2 = 400;
  const Screen picture = picturesOver({expected});
  // The second argument counts the backspaces sent before typing. With too few, digits of the old
  // text would stay in front of the new ones.
  const std::string edits = retype(2, 3, "100") + retype(7, 2, "100") + retype(8, 4, "500") +
                            retype(9, 2, "50") + retype(10, 4, "400");
  bool startedAtTheWindow = false;
  ObservedRun run(openDialogFor(100, 50, 400, 300) + edits + accept() + finishAndQuit, [&](int) {
    const RenderCursor& c = mainLoopCursor();
    // The cursor moves on as the render proceeds, so a single poll at exactly (100, 50) is enough.
    startedAtTheWindow = startedAtTheWindow || (c.x == 100 && c.y == 50);
  });
  EXPECT_EQ(run.run(), 0) << run.reports();
  EXPECT_TRUE(startedAtTheWindow);
  expectSameView(viewParameters, expected);
  EXPECT_TRUE(screen.pixels == picture.pixels);
}

TEST_F(Zoom, ALimitAboveFourHundredAsksFirst) {
  ViewParameters expected = zoomedView(100, 50, 400, 300, "PSET");
  expected.iterationLimit = 500;
  const Screen picture = picturesOver({expected});
  bool warned = false;
  // The limit of 500 brings up the warning; ten idle polls leave it on show, and "n" then renders
  // with the limit unchanged.
  ObservedRun run(openDialogFor(100, 50, 400, 300) + retype(2, 3, "500") + accept() + idle(10) +
                      key("n") + finishAndQuit,
                  [&](int) { warned = warned || warningShown(); });
  EXPECT_EQ(run.run(), 0) << run.reports();
  EXPECT_TRUE(warned);
  expectSameView(viewParameters, expected);
  EXPECT_TRUE(screen.pixels == picture.pixels);
}

// A zoomed picture interrupted, then a zoom cancelled both ways: the next pass completes the
// same picture without a seam, and nothing of the view has changed, although ten characters
// cannot hold its plane window.
TEST_F(Zoom, ACancelResumesTheInterruptedPicture) {
  const ViewParameters first = zoomedView(100, 50, 400, 300, "PSET");
  const Screen picture = picturesOver({first});
  for (const std::string& way : {key("Esc"), cancel()}) {
    SCOPED_TRACE(way);
    // The "x" comes thirty polls after the accept, while the zoom is still rendering. The second
    // dialog then gets a new selection, another mode and a typed escape radius, all of which the
    // cancel must drop.
    const std::string script = openDialogFor(100, 50, 400, 300) + accept() + idle(30) + key("x") +
                               idle(20) + stopCycling() + dragBetween(20, 220, 480, 240) +
                               chooseProperties() + chooseMode("XOR") + selectField(1) + type("7") +
                               way + finishAndQuit;
    // Proves that the key really caught the render. Had the picture been complete by then, the
    // remaining checks could pass without anything being resumed.
    bool interrupted = false;
    ObservedRun run(script,
                    [&](int) { interrupted = interrupted || viewParameters.abortFlag == 1; });
    EXPECT_EQ(run.run(), 0) << run.reports();
    EXPECT_TRUE(interrupted);
    expectSameView(viewParameters, first);
    // A leftover XOR would also spoil the blocks drawn after the cancel.
    EXPECT_EQ(viewParameters.drawMode, "PSET");
    EXPECT_EQ(viewParameters.cancelFlag, 0);
    EXPECT_TRUE(screen.pixels == picture.pixels);
  }
}

TEST_F(Zoom, ACancelOnACompletePictureRendersNothing) {
  bool dialogOpened = false, renderedAgain = false;
  ObservedRun run(openDialogFor(100, 50, 400, 300) + key("Esc") + finishAndQuit, [&](int) {
    dialogOpened = dialogOpened || propertiesDialogShown();
    // The first render also runs through small y values, so polls count only once the dialog has
    // opened. From then on a cursor above 460 means that a new pass has begun.
    renderedAgain = renderedAgain || (dialogOpened && mainLoopCursor().y < 460);
  });
  EXPECT_EQ(run.run(), 0) << run.reports();
  EXPECT_TRUE(dialogOpened);
  EXPECT_FALSE(renderedAgain);
  expectSameView(viewParameters, ViewParameters{});
  EXPECT_TRUE(screen.pixels == defaultPicture().pixels);
}

TEST_F(Zoom, DefaultsDrawTheFirstPictureAgain) {
  // XOR is chosen first so that loading the defaults has a mode to undo, besides the selection's
  // plane window.
  const ZoomRun run = runScript(openDialogFor(100, 50, 400, 300) + chooseMode("XOR") +
                                loadDefaults() + accept() + finishAndQuit);
  EXPECT_EQ(run.status, 0) << run.reports;
  expectSameView(viewParameters, ViewParameters{});
  EXPECT_EQ(viewParameters.drawMode, "PSET");
  EXPECT_TRUE(screen.pixels == defaultPicture().pixels);
}

// Two zooms in a row, the second into the first: the values travel exactly.
TEST_F(Zoom, ZoomIntoAZoom) {
  ViewParameters first = zoomedView(100, 50, 400, 300, "PSET");
  // The second selection is made on the zoomed picture, so it must be mapped through the first
  // view and not the default one.
  viewParameters = first;
  selectionToPlane(300, 230, 360, 276);
  ViewParameters second = first;
  second.planeXMin = viewParameters.planeXMin;
  second.planeXMax = viewParameters.planeXMax;
  second.planeYMin = viewParameters.planeYMin;
  second.planeYMax = viewParameters.planeYMax;
  viewParameters = {};
  // The order matters: the second view is drawn over the first, as in the program.
  const Screen picture = picturesOver({first, second});
  const ZoomRun run =
      runScript(openDialogFor(100, 50, 400, 300) + accept() + renderAndStopCycling() +
                dragBetween(300, 230, 360, 276) + chooseProperties() + accept() + finishAndQuit);
  EXPECT_EQ(run.status, 0) << run.reports;
  expectSameView(viewParameters, second);
  EXPECT_TRUE(screen.pixels == picture.pixels);
}

}  // namespace
