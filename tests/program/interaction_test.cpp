// The whole program driven by replay scripts: the render, the colour cycling, the selection,
// the menu, the About box and the warning, pass after pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "control/program.h"
#include "render/block_renderer.h"
#include "services/screen.h"
#include "state/view_parameters.h"
#include "support/observed_run.h"
#include "support/replay_steps.h"
#include "support/screen_fixture.h"

namespace {

using namespace steps;

// A drag from (100, 100) to (200, 220), and the menu it opens.
const std::string selection = drag({100, 100}, {150, 140}, {200, 220}) + idle(10);
const std::string firstPictureAndSelection = untilRendered() + selection;
// A click beside the menu's items, which closes it at the release.
const std::string missTheMenu = click(10, 10);

// Stops the colour cycling with a click that selects nothing, then ends the program.
const std::string stopCyclingAndQuit = untilRendered() + press() + release() + key("Esc");

struct Seen {
  bool menu = false, about = false, warning = false, interrupted = false;
};

void watch(Seen& seen) {
  seen.menu = seen.menu || menuShown();
  seen.about = seen.about || aboutBoxShown();
  seen.warning = seen.warning || warningShown();
  seen.interrupted = seen.interrupted || viewParameters.abortFlag == 1;
}

class Interaction : public ::testing::Test {
 protected:
  void SetUp() override { defaultPicture(); }
};

TEST_F(Interaction, MissedMenuThenTheNextPassResumesTheInterruptedPicture) {
  Seen seen;
  bool outlineDuringDrag = false;
  ObservedRun run(idle(30) + key("x") + idle(20) + selection + missTheMenu + stopCyclingAndQuit,
                  [&](int) {
                    watch(seen);
                    // The outline's top-left corner is inverted while it is shown.
                    if (screen.at(200, 100) != defaultPicture().at(200, 100)) {
                      outlineDuringDrag = true;
                    }
                  });
  EXPECT_EQ(run.run(), 0) << run.reports();
  EXPECT_TRUE(seen.interrupted);
  EXPECT_TRUE(seen.menu);
  EXPECT_FALSE(seen.about);
  EXPECT_TRUE(outlineDuringDrag);
  EXPECT_EQ(screen.pixels, defaultPicture().pixels);
  EXPECT_EQ(screen.palette, defaultPalette);
  EXPECT_GE(mainLoopCursor().y, viewParameters.screenY2) << "the picture was completed";
}

TEST_F(Interaction, AboutBoxOpensFromTheMenuAndClosesOnAKey) {
  Seen seen;
  ObservedRun run(
      firstPictureAndSelection + click(300, 150) + idle(10) + key("x") + stopCyclingAndQuit,
      [&](int) { watch(seen); });
  EXPECT_EQ(run.run(), 0) << run.reports();
  EXPECT_TRUE(seen.menu);
  EXPECT_TRUE(seen.about);
  EXPECT_EQ(screen.pixels, defaultPicture().pixels);
}

TEST_F(Interaction, TheQuitItemEndsTheProgramByClickOrHotKey) {
  for (const std::string& choose :
       {click(300, 220), key("b"), key("B"), click(300, 220, "middle")}) {
    ObservedRun run(firstPictureAndSelection + choose + idle(1000), [](int) {});
    EXPECT_EQ(run.run(), 0) << choose << run.reports();
    EXPECT_EQ(screen.pixels, defaultPicture().pixels) << choose;
  }
}

TEST_F(Interaction, OtherKeysInTheMenuChooseNothingAndAwaitOneMoreInput) {
  int menuPolls = 0;
  ObservedRun run(firstPictureAndSelection + key("q") + idle(50) + key("x") + stopCyclingAndQuit,
                  [&](int) {
                    if (menuShown()) ++menuPolls;
                  });
  EXPECT_EQ(run.run(), 0) << run.reports();
  EXPECT_GT(menuPolls, 50) << "the menu stayed open after the q";
  EXPECT_EQ(screen.pixels, defaultPicture().pixels);
}

TEST_F(Interaction, ARightClickReopensTheMenuForTheLastSelectionAndEndsAfterIt) {
  struct Case {
    const char* what;
    std::string afterRightPress;
    bool aboutShown;
  };
  const Case cases[] = {
      {"a miss", click(10, 10, "right"), false},
      {"the About box", click(300, 150, "right") + idle(10) + key("x"), true},
  };
  for (const Case& c : cases) {
    Seen seen;
    int menusOpened = 0;
    bool wasShown = false;
    // The first menu is missed; the next pass's right click opens it again.
    ObservedRun run(firstPictureAndSelection + missTheMenu + untilRendered() + c.afterRightPress +
                        untilRendered(),
                    [&](int) {
                      watch(seen);
                      if (menuShown() && !wasShown) ++menusOpened;
                      wasShown = menuShown();
                    });
    EXPECT_EQ(run.run(), 0) << c.what << run.reports();
    EXPECT_EQ(menusOpened, 2) << c.what;
    EXPECT_EQ(seen.about, c.aboutShown) << c.what;
    EXPECT_EQ(screen.pixels, defaultPicture().pixels) << c.what;
  }
}

TEST_F(Interaction, ARightClickBeforeAnySelectionDoesNothing) {
  Seen seen;
  ObservedRun run(untilRendered() + click(300, 150, "right") + idle(1000) + key("Esc"),
                  [&](int) { watch(seen); });
  EXPECT_EQ(run.run(), 0) << run.reports();
  EXPECT_FALSE(seen.menu);
}

// Raises the limit above 400 while the first menu is open, so that the next pass warns.
struct LargeLimit {
  Seen seen;
  int warnings = 0;
  bool wasShown = false;

  void operator()(int) {
    if (menuShown()) viewParameters.iterationLimit = 500;
    watch(seen);
    if (warningShown() && !wasShown) ++warnings;
    wasShown = warningShown();
  }
};

TEST_F(Interaction, TheWarningComesAtEveryPassAndItsAnswerPersists) {
  LargeLimit watcher;
  RenderCursor cursorAtFirstWarning;
  bool renderedWhileAnswerWasT = false;
  const std::string missMenu = selection + missTheMenu;
  // The first picture is interrupted at once. The second pass is answered with t and the
  // third closed with a click: neither renders. The fourth, answered with n, renders the rest.
  ObservedRun run(
      idle(3) + key("x") + idle(20) + missMenu + idle(10) + key("t") + idle(20) + missMenu +
          idle(10) + press() + release() + idle(20) + missMenu + idle(10) + key("n") +
          stopCyclingAndQuit,
      [&](int poll) {
        watcher(poll);
        if (watcher.warnings == 0) return;
        if (watcher.warnings == 1 && watcher.wasShown) {
          cursorAtFirstWarning = mainLoopCursor();
        } else if (watcher.warnings < 3 && (mainLoopCursor().x != cursorAtFirstWarning.x ||
                                            mainLoopCursor().y != cursorAtFirstWarning.y ||
                                            viewParameters.abortFlag != 1)) {
          renderedWhileAnswerWasT = true;
        }
      });
  EXPECT_EQ(run.run(), 0) << run.reports();
  EXPECT_EQ(watcher.warnings, 3);
  EXPECT_FALSE(renderedWhileAnswerWasT);
  EXPECT_EQ(viewParameters.iterationLimit, 500);
  EXPECT_GE(mainLoopCursor().y, viewParameters.screenY2) << "the n answer rendered";
}

}  // namespace
