// The break key through the whole program, at every kind of moment: wherever the program is, it
// shows the notice, waits for one key and ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "services/render_running.h"
#include "services/screen.h"
#include "services/stop.h"
#include "services/text.h"
#include "state/widget_table.h"
#include "support/observed_run.h"
#include "support/replay_steps.h"
#include "support/screen_fixture.h"
#include "test_backend/test_backend.h"

namespace {

using namespace steps;

const std::string selection = renderAndStopCycling() + drag({100, 50}, {400, 300});
const std::string dialog = selection + chooseProperties();
const std::string editingLimit = dialog + retype(2, 1, "7");

bool rendering() {
  return RenderRunning::now();
}
bool cycling() {
  return !rendering() && screen.palette != defaultPalette;
}
bool dragging() {
  return !cycling() && !menuShown() && screen.pixels != defaultPicture().pixels;
}
bool editing() {
  return propertiesDialogShown() && widgetTable[2].text.trimmed() == " 57";
}

struct Moment {
  const char* name;
  std::string before;            // the steps up to the break
  std::function<bool()> state;   // what the program is doing when the break comes
  std::string atThePrompt = "";  // steps at the closing prompt, before its idle polls and key
};

const std::string noticeAndPrompt = "*Break*\nHit any key to return to system\n";

// The notice as the program prints it at the text position the break found.
void expectNoticeOnScreen(const TextState& at) {
  const Screen ended = screen;
  TestBackend b;
  onFreshScreen(b, [&] {
    screen.pixels = ended.pixels;
    setTextColour(at.colour);
    moveTextCursor(at.row, at.column);
    printText("*Break*", true);
    printText("Hit any key to return to system", true);
  });
  EXPECT_TRUE(screen.pixels == ended.pixels)
      << "no notice at row " << at.row << ", column " << at.column;
}

void expectBreak(const Moment& m) {
  SCOPED_TRACE(m.name);
  const std::string untilKey = m.before + breakKey() + m.atThePrompt + idle(40);
  const int breakPoll = pollsOf(m.before) + 1;
  const int keyPoll = pollsOf(untilKey) + 1;
  bool inState = false;
  TextState at{};
  int lastPoll = 0;
  ObservedRun run(untilKey + key("x"), [&](int poll) {
    if (poll == breakPoll) {
      inState = m.state();
      at = textState();
    }
    lastPoll = poll;
  });
  EXPECT_EQ(run.run(), breakExitStatus);
  EXPECT_TRUE(inState);
  EXPECT_EQ(run.reports(), noticeAndPrompt);
  EXPECT_EQ(lastPoll, keyPoll) << "the prompt waits for the key and ends at it";
  expectNoticeOnScreen(at);
}

class BreakKeyInTheProgram : public ::testing::Test {
 protected:
  void SetUp() override { defaultPicture(); }
};

TEST_F(BreakKeyInTheProgram, WhileThePictureIsMade) {
  expectBreak({"render", idle(30), rendering});
  expectBreak({"colour cycling", untilRendered(), cycling});
  expectBreak(
      {"drag", renderAndStopCycling() + move(100, 50) + press() + move(250, 175), dragging});
}

TEST_F(BreakKeyInTheProgram, InThePopUps) {
  expectBreak({"main menu", selection, menuShown});
  expectBreak({"About box", selection + chooseAbout(), aboutBoxShown});
  expectBreak({"dialog", dialog, propertiesDialogShown});
  expectBreak({"dialog, a field being edited", editingLimit, editing});
  expectBreak({"iteration warning", editingLimit + type("00") + accept(), warningShown});
}

// The program is already ending: a second break has nothing more to stop.
TEST_F(BreakKeyInTheProgram, AtTheClosingPromptItself) {
  expectBreak({"closing prompt", untilRendered(), cycling, idle(40) + breakKey()});
}

}  // namespace
