#include <gtest/gtest.h>

#include <functional>

#include "control/program.h"
#include "render/block_renderer.h"
#include "services/keyboard.h"
#include "services/run_system.h"
#include "services/screen.h"
#include "state/view_parameters.h"
#include "support/screen_fixture.h"

namespace {

class MainLoop : public ::testing::Test {
 protected:
  // Drawn before any run, since drawing it uses the one screen.
  void SetUp() override { defaultPicture(); }
};

bool pictureComplete() {
  return mainLoopCursor().y >= viewParameters.screenY2;
}

// Runs the program; once its first picture is complete, the input of `then` is given.
int runAfterFirstPicture(TestBackend& b, const std::function<void(TestBackend&)>& then) {
  bool given = false;
  b.onPoll = [&](TestBackend& t) {
    if (given || !pictureComplete()) return;
    given = true;
    then(t);
  };
  return runSystem(b, programEntry);
}

TEST_F(MainLoop, StartsWithTheDefaultPictureAndEndsOnEsc) {
  TestBackend b;
  // The first Esc stops the colour cycling, the second ends the program.
  const int status = runAfterFirstPicture(b, [](TestBackend& t) {
    t.keys.push("\x1b");
    t.keys.push("\x1b");
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(screen.pixels, defaultPicture().pixels);
  EXPECT_EQ(screen.palette, defaultPalette);
  EXPECT_EQ(viewParameters.iterationLimit, 50);
  EXPECT_EQ(viewParameters.drawMode, "PSET");
}

TEST_F(MainLoop, AKeyDuringTheRenderOnlyInterruptsIt) {
  TestBackend b;
  b.onPoll = [](TestBackend& t) {
    if (t.polls == 20) t.keys.push("\x1b");  // taken by the render's poll
    if (t.polls == 40) t.keys.push("\x1b");  // stops the colour cycling
    if (t.polls == 60) t.keys.push("\x1b");  // ends the program in the wait for a button
  };
  EXPECT_EQ(runSystem(b, programEntry), 0);
  EXPECT_EQ(viewParameters.abortFlag, 1);
  EXPECT_FALSE(pictureComplete());
  EXPECT_NE(screen.pixels, defaultPicture().pixels);
}

TEST_F(MainLoop, OtherKeysWhileWaitingAreIgnored) {
  TestBackend b;
  const int status = runAfterFirstPicture(b, [](TestBackend& t) {
    for (const char* k : {"\x1b", "a", "\r", " ", "q"}) t.keys.push(k);
    t.keys.push(keyText::left);
    t.keys.push("\x1b");
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(b.keys.empty());
}

TEST_F(MainLoop, ARightClickBeforeAnySelectionDoesNothing) {
  TestBackend b;
  int pollsAfterClick = 0;
  const int status = runAfterFirstPicture(b, [&](TestBackend& t) {
    t.readings = {{2, 300, 200}, {2, 300, 200}, {0, 300, 200}};
    pollsAfterClick = t.polls;
    t.onPoll = [&](TestBackend& u) {
      if (u.polls == pollsAfterClick + 50) u.keys.push("\x1b");
    };
  });
  EXPECT_EQ(status, 0);
  EXPECT_GE(b.polls, pollsAfterClick + 50) << "ended by the Esc, not by the click";
}

bool menuShown() {
  return screen.at(224, 144) == 15 && screen.at(230, 150) == 7;
}

TEST_F(MainLoop, OnlyASelectionWithWidthAndHeightOpensTheMenu) {
  struct Case {
    const char* what;
    std::deque<MouseReading> input;
    bool opensMenu;
  };
  // The first reading stops the colour cycling; the button is still down when the wait for a
  // button reads it.
  const Case cases[] = {
      {"a click without moving", {{1, 100, 100}, {1, 100, 100}, {0, 100, 100}}, false},
      {"a drag that ends in the same column",
       {{1, 100, 100}, {1, 100, 100}, {1, 120, 150}, {1, 100, 200}, {0, 100, 200}},
       false},
      {"a drag that ends in the same row",
       {{1, 100, 100}, {1, 100, 100}, {1, 120, 150}, {0, 300, 100}},
       false},
      {"the middle button", {{4, 100, 100}, {4, 100, 100}, {4, 200, 200}, {0, 200, 200}}, false},
      {"a proper rectangle",
       {{1, 100, 100}, {1, 100, 100}, {1, 150, 150}, {1, 200, 250}, {0, 200, 250}},
       true},
      {"a rectangle dragged up and left",
       {{1, 300, 300}, {1, 300, 300}, {1, 200, 250}, {0, 200, 250}},
       true},
  };
  for (const Case& c : cases) {
    TestBackend b;
    int start = 0;
    bool menu = false;
    const int status = runAfterFirstPicture(b, [&](TestBackend& t) {
      t.readings = c.input;
      start = t.polls;
      t.onPoll = [&](TestBackend& u) {
        menu = menu || menuShown();
        // Esc ends the program in the wait for a button, or chooses nothing in the menu.
        if (u.polls == start + 200) u.keys.push("\x1b");
        if (u.polls == start + 300) u.readings = {{1, 5, 5}, {0, 5, 5}};
        if (u.polls == start + 400) {  // the next pass: stop the cycling, then end
          u.keys.push("\x1b");
          u.keys.push("\x1b");
        }
      };
    });
    EXPECT_EQ(status, 0) << c.what;
    EXPECT_EQ(menu, c.opensMenu) << c.what;
    EXPECT_EQ(b.polls < start + 300, !c.opensMenu) << c.what;
    // Nothing of the drag or the menu is left on the picture.
    EXPECT_EQ(screen.pixels, defaultPicture().pixels) << c.what;
  }
}

TEST_F(MainLoop, ANewStartBeginsFromTheDefaults) {
  TestBackend first;
  first.onPoll = [](TestBackend& t) {
    // Taken by the render, the colour cycling and the wait for a button.
    if (t.polls == 3) {
      for (int i = 0; i < 3; ++i) t.keys.push("\x1b");
    }
  };
  EXPECT_EQ(runSystem(first, programEntry), 0);
  TestBackend second;
  EXPECT_EQ(runAfterFirstPicture(second,
                                 [](TestBackend& t) {
                                   t.keys.push("\x1b");
                                   t.keys.push("\x1b");
                                 }),
            0);
  EXPECT_EQ(viewParameters.abortFlag, 0);
  EXPECT_EQ(screen.pixels, defaultPicture().pixels);
}

}  // namespace
