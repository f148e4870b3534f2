// The page's side of the browser edition without a browser: where the page's mouse lands on
// the screen, which keys the program is given, and when the canvas has a new image to draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "page/page.h"
#include "script/script.h"
#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/run_system.h"
#include "services/screen.h"
#include "support/mouse_reading.h"

namespace {

using namespace std::chrono_literals;
// Polls until the input given so far has all been taken in, each change at polls of its own,
// and gives the last reading.
Reading settle() {
  Reading last{};
  for (int i = 0; i < 4 * InputQueue::pollsPerInput; ++i) last = poll();
  return last;
}

// The canvas's pixel (x, y) as red, green, blue, alpha.
std::array<int, 4> canvasPixel(const Page& page, int x, int y) {
  const std::uint8_t* p = page.image() + (y * screenWidth + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

struct PageRun {
  SystemWait wait;
  LiveBackend backend{wait, {0ms, 0ms}};
  Page page{backend};
  void run(const std::function<void()>& code) { runSystem(backend, code); }
};

struct Placing {
  const char* what;
  PageArea area, canvas;
};

TEST(WebPage, TheCanvasTakesAWholeScaleWhereItFillsMostOfTheRoomElseItFillsIt) {
  const Placing cases[] = {
      {"a desktop window, scale 2", {0, 0, 1500, 1057}, {110, 48, 1280, 960}},
      {"the room the buttons leave", {0, 0, 1450, 1200}, {85, 120, 1280, 960}},
      {"at 1.5 device pixels a page pixel", {0, 0, 2250, 1800}, {165, 180, 1920, 1440}},
      {"exactly the screen", {0, 0, 640, 480}, {0, 0, 640, 480}},
      // Scale 1 would cover 41 % of the 1000 x 750 that fits.
      {"a 1000 x 800 window", {0, 0, 1000, 800}, {0, 25, 1000, 750}},
      {"a phone upright, 390 x 844 at 3", {0, 0, 1170, 2532}, {0, 827, 1170, 877}},
      {"beside the keypad on the phone on its side", {0, 0, 1842, 1170}, {281, 105, 1280, 960}},
      {"smaller than the screen", {0, 0, 1000, 400}, {233, 0, 533, 399}},
      {"an area lower down", {30, 600, 1170, 900}, {30, 611, 1170, 877}},
      {"no room at all", {0, 0, 0, 0}, {0, 0, 1, 1}},
  };
  for (const Placing& c : cases) EXPECT_EQ(canvasPlaceIn(c.area), c.canvas) << c.what;
}

TEST(WebPage, AtAFractionalScaleEveryPositionLandsOnTheScreenPixelDrawnThere) {
  // 1170 device pixels to 640 screen pixels: some screen pixels are one device pixel wide,
  // most two. Nearest-neighbour scaling shows at each device pixel the screen pixel that
  // covers its centre.
  const PageArea canvas{0, 827, 1170, 877};
  int widest = 0;
  for (int x = 0, run = 0; x < 1170; ++x) {
    const int drawn = static_cast<int>((x + 0.5) * 640 / 1170);
    ASSERT_EQ(screenPixelAt(canvas, x, 827).x, drawn) << x;
    run = x > 0 && screenPixelAt(canvas, x - 1, 827).x == drawn ? run + 1 : 1;
    widest = std::max(widest, run);
  }
  EXPECT_EQ(widest, 2);
  EXPECT_EQ(screenPixelAt(canvas, 1169, 827 + 876), (ScreenPixel{639, 479}));
  EXPECT_EQ(screenPixelAt(canvas, -5, 0), (ScreenPixel{0, 0}));
  EXPECT_EQ(screenPixelAt(canvas, 2000, 3000), (ScreenPixel{639, 479}));
}

TEST(WebPage, TheMouseLandsOnTheScreenPixelUnderIt) {
  PageRun r;
  // A 1500 x 1057 window: scale 2, the screen at (110, 48).
  EXPECT_EQ(r.page.resize({0, 0, 1500, 1057}), (PageArea{110, 48, 1280, 960}));
  r.run([&] {
    r.page.changeButton(1, true, 110 + 2 * 100 + 1, 48 + 2 * 50);
    EXPECT_EQ(settle(), (Reading{1, 100, 50}));
    r.page.changeButton(1, false, 110 + 2 * 100 + 1, 48 + 2 * 50);
    EXPECT_EQ(settle(), (Reading{0, 100, 50}));
    // Beside the screen: the nearest pixel of its edge.
    r.page.movePointer(5, 1050);
    EXPECT_EQ(settle(), (Reading{0, 0, 479}));
    r.page.changeButton(2, true, 1499, 0);
    EXPECT_EQ(settle(), (Reading{2, 639, 0}));
  });
}

TEST(WebPage, ATapsPressAndReleaseGivenTogetherAreEachSeenByAPoll) {
  // A tap is told to the page only when the finger lifts: its press and its release come at
  // once, between two polls.
  PageRun r;
  r.page.resize({0, 0, 640, 480});
  r.run([&] {
    r.page.changeButton(1, true, 200, 100);
    r.page.changeButton(1, false, 200, 100);
    EXPECT_EQ(poll(), (Reading{1, 200, 100}));
    EXPECT_EQ(settle(), (Reading{0, 200, 100}));
  });
}

TEST(WebPage, KeysGoToTheProgramOrStayTheBrowsers) {
  PageRun r;
  r.run([&] {
    EXPECT_EQ(r.page.pressKey({"Backspace", "Backspace"}, false), KeyUse::program);
    EXPECT_EQ(r.page.pressKey({"KeyN", "n"}, false), KeyUse::program);
    EXPECT_EQ(r.page.pressKey({"F11", "F11"}, false), KeyUse::fullscreen);
    EXPECT_EQ(r.page.pressKey({"F10", "F10"}, false), KeyUse::pace);
    EXPECT_EQ(r.page.pressKey({"F12", "F12"}, false), KeyUse::screenshot);
    EXPECT_EQ(r.page.pressKey({"F9", "F9"}, false), KeyUse::film);
    EXPECT_EQ(r.page.pressKey({"KeyR", "r", true}, false), KeyUse::other);
    settle();
    EXPECT_EQ(readKey(), "\b");
    EXPECT_EQ(readKey(), "n");
    EXPECT_EQ(readKey(), "");
  });
}

TEST(WebPage, CtrlBreakStopsTheProgramButItsRepeatsDoNot) {
  PageRun held;
  const int heldStatus = runSystem(held.backend, [&] {
    EXPECT_EQ(held.page.pressKey({"Pause", "Pause", true}, true), KeyUse::repeat);
    settle();
  });
  EXPECT_EQ(heldStatus, 0) << "a repeat alone";

  PageRun pressed;
  // The closing prompt flushes the keys typed before its pause is over: keep typing.
  std::atomic<bool> ended{false};
  std::thread typist([&] {
    while (!ended.load()) {
      pressed.backend.typeKey(" ");
      std::this_thread::sleep_for(10ms);
    }
  });
  const int status = runSystem(pressed.backend, [&] {
    EXPECT_EQ(pressed.page.pressKey({"Pause", "Pause", true}, false), KeyUse::breakKey);
    settle();
    ADD_FAILURE() << "the program went on after the break";
  });
  ended.store(true);
  typist.join();
  EXPECT_EQ(status, 130);
}

TEST(WebPage, TheCanvasGetsEachNewFrameOnceInItsByteOrder) {
  PageRun r;
  r.run([&] {
    EXPECT_TRUE(r.page.showFrame()) << "the first image";
    EXPECT_FALSE(r.page.showFrame()) << "nothing new";
    setPaletteEntry(9, 63 * 65536 + 32 * 256 + 1);  // blue 63, green 32, red 1
    setPixel(3, 4, 9);
    r.page.movePointer(0, 0);
    poll();
    poll();
    ASSERT_TRUE(r.page.showFrame());
    EXPECT_EQ(canvasPixel(r.page, 3, 4), (std::array<int, 4>{4, 130, 255, 255}));
    EXPECT_EQ(canvasPixel(r.page, 0, 0), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_FALSE(r.page.showFrame());
  });
}

TEST(WebPage, ThePointerIsRedrawnWhenItMovesOnlyWhileTheProgramShowsIt) {
  PageRun r;
  r.page.resize({0, 0, 640, 480});
  r.run([&] {
    r.page.showFrame();
    EXPECT_FALSE(r.page.movePointer(10, 10)) << "hidden";
    mouseShow();
    poll();
    ASSERT_TRUE(r.page.showFrame());
    // The arrow's tip is its black outline, the dot below-right its white body.
    EXPECT_EQ(canvasPixel(r.page, 10, 10), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(canvasPixel(r.page, 11, 12), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_TRUE(r.page.movePointer(20, 10));
    EXPECT_FALSE(r.page.movePointer(20, 10)) << "the same pixel";
    ASSERT_TRUE(r.page.showFrame());
    EXPECT_EQ(canvasPixel(r.page, 21, 12), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(canvasPixel(r.page, 11, 12), (std::array<int, 4>{0, 0, 0, 255}));
  });
}

TEST(WebPage, WhileARecordingPlaysThePointerIsWhereTheRecordingHasTheMouse) {
  PageRun r;
  r.page.resize({0, 0, 640, 480});
  std::istringstream recording("timing exact\nmove 30 40\nidle 3\n");
  r.backend.play(parseScript(recording));
  r.run([&] {
    mouseShow();
    EXPECT_FALSE(r.page.movePointer(200, 100)) << "the page's mouse is not the program's";
    poll();
    ASSERT_TRUE(r.page.showFrame());
    EXPECT_TRUE(r.page.playing());
    EXPECT_EQ(canvasPixel(r.page, 31, 42), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(canvasPixel(r.page, 201, 102), (std::array<int, 4>{0, 0, 0, 255}));
    // The recording runs out: the program is the user's, the pointer still where it was left.
    settle();
    poll();
    ASSERT_TRUE(r.page.showFrame());
    EXPECT_FALSE(r.page.playing());
    EXPECT_EQ(canvasPixel(r.page, 31, 42), (std::array<int, 4>{255, 255, 255, 255}));
  });
}

// F12's picture is the frame the canvas shows, in the palette the program had set.
TEST(WebPage, TheScreenshotIsTheFrameShownAsAnIndexedPng) {
  PageRun r;
  r.run([&] {
    setPaletteEntry(9, 63 * 65536 + 32 * 256 + 1);
    setPixel(3, 4, 9);
    poll();
    poll();
    ASSERT_TRUE(r.page.showFrame());
    const std::string png = r.page.screenPng();
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png[25], 3) << "indexed colour";
    // The palette chunk follows the header: entry 9 as red, green, blue of 8 bits.
    const std::size_t palette = png.find("PLTE");
    ASSERT_NE(palette, std::string::npos);
    const auto entry = [&](int i, int c) {
      return static_cast<unsigned char>(png[palette + 4 + 3 * i + c]);
    };
    EXPECT_EQ(entry(9, 0), 4);
    EXPECT_EQ(entry(9, 1), 130);
    EXPECT_EQ(entry(9, 2), 255);
  });
}

}  // namespace
