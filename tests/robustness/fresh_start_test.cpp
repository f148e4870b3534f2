// The fresh start: a run of the program gives what it gives in a new process, whatever run came
// before it in the same process.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/program.h"
#include "services/screen.h"
#include "state/view_parameters.h"
#include "state/widget_table.h"
#include "support/observed_run.h"
#include "support/random_script.h"

namespace {

// What the parameters and the main loop's cursor are at one poll.
struct PollState {
  double planeXMin, planeXMax, planeYMin, planeYMax, screenX1, screenX2, screenY1, screenY2;
  double escapeRadius;
  float iterationLimit, colourFactor, abortFlag, cancelFlag, cursorX, cursorY;
  std::string drawMode;
  bool operator==(const PollState&) const = default;
};

// What a run shows: the state at every poll, how it ended, and the screen and the field texts
// it left.
struct RunRecord {
  std::vector<PollState> polls;
  int status = 0;
  std::string reports;
  Screen screen;
  std::vector<std::string> fieldTexts;
};

RunRecord record(const std::string& script) {
  RunRecord r;
  ObservedRun run(script, [&](int) {
    const ViewParameters& v = viewParameters;
    r.polls.push_back({v.planeXMin, v.planeXMax, v.planeYMin, v.planeYMax, v.screenX1, v.screenX2,
                       v.screenY1, v.screenY2, v.escapeRadius, v.iterationLimit, v.colourFactor,
                       v.abortFlag, v.cancelFlag, mainLoopCursor().x, mainLoopCursor().y,
                       v.drawMode});
  });
  r.status = run.run();
  r.reports = run.reports();
  r.screen = screen;
  for (const Widget& w : widgetTable) r.fieldTexts.push_back(w.text.str());
  return r;
}

void expectSameRun(const RunRecord& again, const RunRecord& first) {
  EXPECT_EQ(again.status, first.status);
  EXPECT_EQ(again.reports, first.reports);
  ASSERT_EQ(again.polls.size(), first.polls.size());
  for (std::size_t i = 0; i < first.polls.size(); ++i)
    ASSERT_EQ(again.polls[i], first.polls[i]) << "poll " << i + 1;
  EXPECT_EQ(again.screen.pixels, first.screen.pixels);
  EXPECT_EQ(again.screen.palette, first.screen.palette);
  EXPECT_EQ(again.fieldTexts, first.fieldTexts);
}

// Among twenty sessions some leave a selection, a zoom's field values or a cancelled dialog's
// texts behind, which a fresh start that missed them would carry into the next run. They are
// the first of this build tree's seeds of the random runs, so each tree tries twenty of its own.
TEST(FreshStart, ARunAfterAnyOtherSessionGivesWhatItGaveFirst) {
  for (std::uint32_t seed = RANDOM_FIRST_SEED; seed < RANDOM_FIRST_SEED + 20; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const std::string script = randomScript(seed).text;
    const RunRecord first = record(script);
    record(randomScript(seed + 1000).text);  // any session in between
    expectSameRun(record(script), first);
  }
}

}  // namespace
