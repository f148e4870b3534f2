// Values a user can type into the drawing-properties dialog that make no ordinary picture, each
// taken through the whole program: typed and accepted, rendered for a while and interrupted, then
// a zoom back to the defaults. The program neither stops nor hangs, and goes on as it would after
// any other picture.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "control/program.h"
#include "control/zoom.h"
#include "services/number_text.h"
#include "services/render_running.h"
#include "services/screen.h"
#include "state/view_parameters.h"
#include "state/widget_table.h"
#include "support/observed_run.h"
#include "support/replay_steps.h"
#include "support/screen_fixture.h"

namespace {

using namespace steps;

// A selection, then the menu's "PIESIMO SAVYBES".
const std::string openDialog = drag({100, 50}, {400, 300}) + chooseProperties();

// Keys typed into field 1 to 10 after as many backspaces; ten clear any field.
struct Edit {
  int field;
  std::string typed;
  int backspaces = 10;
};

std::string zoomWith(const std::vector<Edit>& edits) {
  std::string zoom = openDialog;
  for (const Edit& e : edits) zoom += retype(e.field, e.backspaces, e.typed);
  return zoom + accept();
}

struct Case {
  const char* name;
  std::vector<Edit> edits;
  // The moments of the key, in polls after the accept (or the warning's answer), all within the
  // render; none where nothing is left to render by the time a key comes.
  std::vector<int> keyMoments = {};
  const char* answer = "";       // the key for the iteration warning; without one none may come
  bool planeWindowKept = false;  // the next selection maps to no plane window
  std::string before = "";       // an earlier zoom, after which the field holds a text to edit
};

std::array<std::string, 10> fieldTexts() {
  std::array<std::string, 10> texts;
  for (int i = 1; i <= 10; ++i) texts[i - 1] = widgetTable[i].text.trimmed();
  return texts;
}

struct Observed {
  int status = 0;
  std::string reports;
  bool warned = false;
  bool renderingAtKey = false;
  int keyPoll = 0;
  int cyclingFrom = 0;  // the first poll after the key at which the colours flow
  std::vector<std::array<std::string, 10>> dialogs;  // the field texts as each dialog opened
};

// The first picture, the case, a key after the given number of polls, then a zoom to the
// defaults: their picture completes, a click stops its colours and Esc ends the program.
Observed run(const Case& c, int keyAfter) {
  std::string untilKey = renderAndStopCycling() + c.before + zoomWith(c.edits);
  if (*c.answer != '\0') untilKey += idle(10) + key(c.answer);
  untilKey += idle(keyAfter);
  const std::string script = untilKey + key("x") + stopCycling() + openDialog + loadDefaults() +
                             accept() + renderAndStopCycling() + key("Esc");
  Observed o;
  o.keyPoll = pollsOf(untilKey) + 1;
  bool dialogOpen = false;
  ObservedRun program(script, [&](int poll) {
    if (poll == o.keyPoll) o.renderingAtKey = RenderRunning::now();
    if (poll > o.keyPoll && o.cyclingFrom == 0 && screen.palette != defaultPalette)
      o.cyclingFrom = poll;
    o.warned = o.warned || warningShown();
    const bool shown = propertiesDialogShown();
    if (shown && !dialogOpen) o.dialogs.push_back(fieldTexts());
    dialogOpen = shown;
  });
  o.status = program.run();
  o.reports = program.reports();
  return o;
}

void expectDefaultView() {
  const ViewParameters defaults;
  const ViewParameters& v = viewParameters;
  EXPECT_EQ(v.iterationLimit, defaults.iterationLimit);
  EXPECT_EQ(v.escapeRadius, defaults.escapeRadius);
  EXPECT_EQ(v.planeXMin, defaults.planeXMin);
  EXPECT_EQ(v.planeXMax, defaults.planeXMax);
  EXPECT_EQ(v.planeYMin, defaults.planeYMin);
  EXPECT_EQ(v.planeYMax, defaults.planeYMax);
  EXPECT_EQ(v.screenX1, defaults.screenX1);
  EXPECT_EQ(v.screenX2, defaults.screenX2);
  EXPECT_EQ(v.screenY1, defaults.screenY1);
  EXPECT_EQ(v.screenY2, defaults.screenY2);
  EXPECT_EQ(v.drawMode, defaults.drawMode);
}

void expectSensibleTexts(const Case& c, const Observed& o) {
  const std::size_t zooms = c.before.empty() ? 2 : 3;
  ASSERT_EQ(o.dialogs.size(), zooms);
  const auto& next = o.dialogs.back();
  for (const std::string& text : next) EXPECT_TRUE(std::isfinite(parseNumber(text))) << text;
  if (!c.planeWindowKept) return;
  const auto& hostile = o.dialogs[zooms - 2];
  for (int i = 2; i < 6; ++i) EXPECT_EQ(next[i], hostile[i]) << "plane field " << i + 1;
}

// A key at any moment of a long render stops it at the poll of the block it comes at: one more
// poll waits for the buttons to be up, and the next is the colour cycling's.
void expectCase(const Case& c) {
  const bool rendering = !c.keyMoments.empty();
  // Without a render to stop, the key comes well after any picture of these cases is complete.
  for (const int keyAfter : rendering ? c.keyMoments : std::vector<int>{3000}) {
    SCOPED_TRACE(std::string(c.name) + ", key after " + std::to_string(keyAfter) + " polls");
    const Observed o = run(c, keyAfter);
    EXPECT_EQ(o.status, 0) << o.reports;
    EXPECT_EQ(o.reports, "");
    EXPECT_EQ(o.warned, *c.answer != '\0');
    EXPECT_EQ(o.renderingAtKey, rendering);
    if (rendering) {
      EXPECT_EQ(o.cyclingFrom, o.keyPoll + 2);
    }
    expectSensibleTexts(c, o);
    expectDefaultView();
    EXPECT_TRUE(screen.pixels == defaultPicture().pixels);
  }
}

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) expectCase(c);
}

// Moments early, amid and late in a render of thousands of blocks; and in one of the 35 root
// blocks that a picture of one colour has.
const std::vector<int> longRender = {1, 90, 900};
const std::vector<int> rootBlocksOnly = {1, 12, 25};

class HostileValues : public ::testing::Test {
 protected:
  void SetUp() override { defaultPicture(); }
};

// Limits that are not whole numbers from 1 to 32767 run the points inside the set to the
// counter's cap: slow, but a key still stops the render at once. Beyond about a million every
// count gives colour 0, and the picture is one root block after another.
TEST_F(HostileValues, IterationLimits) {
  expectCases({
      {"limit 0", {{2, "0"}}},
      {"limit -5", {{2, "-5"}}, longRender},
      {"limit 99999, rendered anyway", {{2, "99999"}}, longRender, "n"},
      {"limit 99999, to be changed", {{2, "99999"}}, {}, "t"},
      {"limit 9999999999", {{2, "9999999999"}}, rootBlocksOnly, "n"},
      {"limit -", {{2, "-"}}},
      {"limit --", {{2, "--"}}},
      {"limit 1-2", {{2, "1-2"}}},
  });
}

TEST_F(HostileValues, EscapeRadii) {
  expectCases({
      {"radius 0", {{1, "0"}}},
      {"radius -1", {{1, "-1"}}},
      {"radius -9999999999", {{1, "-9999999999"}}},
  });
}

// Without width or height the selection cannot be mapped: the next dialog shows the plane window
// as it was, for the user to mend the screen window.
TEST_F(HostileValues, EmptyAndReversedScreenWindows) {
  expectCases({
      {"zero width", {{8, "0"}}, {}, "", true},
      {"zero height", {{10, "0"}}, {}, "", true},
      {"zero width and height", {{7, "5"}, {8, "5"}, {9, "7"}, {10, "7"}}, {}, "", true},
      {"reversed in x", {{7, "600"}, {8, "0"}}},
      {"reversed in y", {{9, "460"}, {10, "0"}}},
      {"reversed both ways", {{7, "600"}, {8, "0"}, {9, "460"}, {10, "0"}}},
  });
}

// Windows of millions of root blocks, nearly all of them off the screen. The field takes ten
// characters of -9999999999.
TEST_F(HostileValues, EnormousScreenWindows) {
  expectCases({
      {"99999 wide", {{8, "99999"}}, longRender},
      {"X1 -9999999999", {{7, "-9999999999"}}, longRender},
      {"Y1 -9999999999", {{9, "-9999999999"}}, longRender},
  });
}

// A field shows a large value with an exponent; editing its digits gives texts beyond the range
// of the reals: the limit becomes the largest 32-bit real, the window the largest 64-bit one. A
// window that starts beyond 2^31, where a step of 94 no longer moves the cursor, still ends.
TEST_F(HostileValues, EditedExponentsBeyondTheRanges) {
  const std::string largeLimit =
      zoomWith({{2, "9999999999"}}) + idle(10) + key("t") + stopCycling();
  const std::string wideWindow =
      zoomWith({{8, "9999999999"}}) + idle(10) + key("x") + stopCycling();
  const std::string tallWindow =
      zoomWith({{10, "9999999999"}}) + idle(10) + key("x") + stopCycling();
  expectCases({
      {"limit 1E+199", {{2, "99", 1}}, rootBlocksOnly, "n", false, largeLimit},
      {"X2 1D+1999", {{8, "999", 1}}, longRender, "", false, wideWindow},
      {"X1 9999999999, X2 1D+1999", {{7, "9999999999"}, {8, "999", 1}}, {}, "", false, wideWindow},
      {"Y1 9999999999, Y2 1D+1999", {{9, "9999999999"}, {10, "999", 1}}, {}, "", false, tallWindow},
  });
}

TEST(LimitText, BeyondThirtyTwoBitRealsIsTheLargestOfItsSign) {
  const struct {
    const char* text;
    float limit;
  } cases[] = {
      {"1E99", std::numeric_limits<float>::max()},
      {"-1E99", -std::numeric_limits<float>::max()},
      {"1.797D+308", std::numeric_limits<float>::max()},
      {"3.403E+38", std::numeric_limits<float>::max()},  // just beyond it
      {"3.402E+38", 3.402e38f},
  };
  for (const auto& c : cases) {
    viewParameters = {};
    buildWidgetTable();
    writeFieldTexts();
    widgetTable[2].text = c.text;
    readFieldTexts();
    EXPECT_EQ(viewParameters.iterationLimit, c.limit) << c.text;
  }
}

}  // namespace
