/*
 * Runs the whole program against a scripted backend and checks its exit status, its state and the
 * pixels it leaves. Input is fed from the backend's poll hook, so the poll count serves as the
 * clock that decides when a key or a mouse reading arrives. The expected pixels come from one
 * picture drawn by the renderer itself. Screen and view parameters are globals that outlive a run,
 * which is why they can be examined after it returns.
 */
#include <gtest/gtest.h>

#include <functional>

#include "control/program.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "render/block_renderer.h"
#include "render/view_parameters.h"
#include "support/screen_fixture.h"

namespace {

// The default picture as the renderer draws it on a fresh screen.
const Screen& defaultPicture() {
  // Drawn on the first call only. The screen is copied inside the callback, while it still holds
  // the drawing, because later runs draw on the same global.
  static const Screen picture = [] {
    TestBackend b;
    Screen drawn;
    onFreshScreen(b, [&] {
      RenderCursor cursor;
      renderView(cursor, 16);
      drawn = screen;
    });
    return drawn;
  }();
  return picture;
}

class MainLoop : public ::testing::Test {
 protected:
  // Drawn before any run, since drawing it uses the one screen.
  void SetUp() override { defaultPicture(); }
};

bool pictureComplete() {
  // The cursor holds the corner of the next block, so the picture is done once its y reaches the
  // bottom edge, 460 in the default view.
  return mainLoopCursor().y >= viewParameters.screenY2;
}

// Runs the program; once its first picture is complete, the input of `then` is given.
int runAfterFirstPicture(TestBackend& b, const std::function<void(TestBackend&)>& then) {
  // The hook runs at every poll; this flag keeps the input from being given again at each one
  // after the picture is complete.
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
  const int status = runAfterFirstPicture(b, [](TestBackend& t) { t.keys.push("\x1b"); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(screen.pixels, defaultPicture().pixels);
  EXPECT_EQ(viewParameters.iterationLimit, 50);
  EXPECT_EQ(viewParameters.drawMode, "PSET");
}

TEST_F(MainLoop, AKeyDuringTheRenderOnlyInterruptsIt) {
  TestBackend b;
  b.onPoll = [](TestBackend& t) {
    if (t.polls == 20) t.keys.push("\x1b");  // taken by the render's poll
    if (t.polls == 40) t.keys.push("\x1b");  // ends the program in the wait for a button
  };
  EXPECT_EQ(runSystem(b, programEntry), 0);
  EXPECT_EQ(viewParameters.abortFlag, 1);
  EXPECT_FALSE(pictureComplete());
  EXPECT_NE(screen.pixels, defaultPicture().pixels);
}

TEST_F(MainLoop, OtherKeysWhileWaitingAreIgnored) {
  TestBackend b;
  const int status = runAfterFirstPicture(b, [](TestBackend& t) {
    for (const char* k : {"a", "\r", " ", "q"}) t.keys.push(k);
    t.keys.push(keyText::left);
    t.keys.push("\x1b");
  });
  EXPECT_EQ(status, 0);
  // An empty queue shows that the ignored keys were read and dropped, and that the program ended
  // only on the Esc behind them.
  EXPECT_TRUE(b.keys.empty());
}

TEST_F(MainLoop, ARightClickBeforeAnySelectionDoesNothing) {
  TestBackend b;
  int pollsAfterClick = 0;
  const int status = runAfterFirstPicture(b, [&](TestBackend& t) {
    // Each reading is buttons, x, y: the right button, 2, is down for two readings and then up.
    t.readings = {{2, 300, 200}, {2, 300, 200}, {0, 300, 200}};
    pollsAfterClick = t.polls;
    // The Esc comes 50 polls after the click and ends a program that is still waiting. Had the
    // click ended it, the final count would be lower.
    t.onPoll = [&](TestBackend& u) {
      if (u.polls == pollsAfterClick + 50) u.keys.push("\x1b");
    };
  });
  EXPECT_EQ(status, 0);
  EXPECT_GE(b.polls, pollsAfterClick + 50) << "ended by the Esc, not by the click";
}

TEST_F(MainLoop, DegenerateDragsWaitAgainAndARightClickAfterASelectionEndsThePass) {
  struct Case {
    const char* what;
    std::deque<MouseReading> input;
    bool endedByRightClick;
  };
  // A selection needs both a width and a height. From 100,100 to 100,200 the width is 0, so the
  // right click that follows finds no selection; 300,300 to 200,250 counts although it runs
  // backwards.
  const Case cases[] = {
      {"a click without moving",
       {{1, 100, 100}, {0, 100, 100}, {2, 100, 100}, {0, 100, 100}},
       false},
      {"a drag that ends in the same column",
       {{1, 100, 100}, {1, 120, 150}, {1, 100, 200}, {0, 100, 200}, {2, 0, 0}, {0, 0, 0}},
       false},
      {"a drag that ends in the same row",
       {{1, 100, 100}, {1, 120, 150}, {0, 300, 100}, {2, 0, 0}, {0, 0, 0}},
       false},
      {"a proper rectangle",
       {{1, 100, 100}, {1, 150, 150}, {1, 200, 250}, {0, 200, 250}, {2, 5, 5}, {0, 5, 5}},
       true},
      {"a rectangle dragged up and left",
       {{1, 300, 300}, {1, 200, 250}, {0, 200, 250}, {2, 5, 5}, {0, 5, 5}},
       true},
  };
  for (const Case& c : cases) {
    TestBackend b;
    int start = 0;
    const int status = runAfterFirstPicture(b, [&](TestBackend& t) {
      t.readings = c.input;
      start = t.polls;
      t.onPoll = [&](TestBackend& u) {
        // The fallback that ends a run the right click did not. With a start of 500 the Esc comes
        // at poll 700, so a final count below 700 means the click ended the pass.
        if (u.polls == start + 200) u.keys.push("\x1b");
      };
    });
    EXPECT_EQ(status, 0) << c.what;
    EXPECT_EQ(b.polls < start + 200, c.endedByRightClick) << c.what;
    // Nothing of the drag is left on the picture.
    EXPECT_EQ(screen.pixels, defaultPicture().pixels) << c.what;
  }
}

TEST_F(MainLoop, ANewStartBeginsFromTheDefaults) {
  TestBackend first;
  first.onPoll = [](TestBackend& t) {
    if (t.polls == 3) t.keys.push("\x1b");
  };
  runSystem(first, programEntry);
  TestBackend second;
  EXPECT_EQ(runAfterFirstPicture(second, [](TestBackend& t) { t.keys.push("\x1b"); }), 0);
  // Both runs share the global state, so a flag or a cursor left by the interrupted first run
  // would show in these two checks.
  EXPECT_EQ(viewParameters.abortFlag, 0);
  EXPECT_EQ(screen.pixels, defaultPicture().pixels);
}

}  // namespace
