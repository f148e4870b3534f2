#include "effects/colour_cycling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "render/block_renderer.h"
#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/screen.h"
#include "services/stop.h"
#include "support/service_checks.h"

namespace {

constexpr float step = 0.03f;

// The phase after n passes, each adding the step in 32-bit arithmetic.
float phaseAfter(int passes) {
  float t = 0;
  for (int i = 0; i < passes; ++i) t = t + step;
  return t;
}

PaletteEntry levels(int red, int green, int blue) {
  return {std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)};
}

// Runs cyclePalette on a fresh screen and keeps the palette as each status read found it: the
// palette that pass wrote.
struct Cycling {
  TestBackend backend;
  std::vector<Palette> seen;

  int run(const std::function<void()>& after = [] {}) {
    auto hook = backend.onPoll;
    backend.onPoll = [this, hook](TestBackend& t) {
      seen.push_back(screen.palette);
      if (hook) hook(t);
    };
    return onFreshScreen(backend, [&] {
      cyclePalette();
      after();
    });
  }
};

// Ends the cycling at the status read of this pass.
std::function<void(TestBackend&)> buttonAtPass(int pass, int buttons = 1) {
  return [=](TestBackend& t) {
    if (t.polls == pass) t.current.buttons = buttons;
  };
}

// The levels of entries 1 to 15 at phase 0, equal in red, green and blue.
constexpr int greyRamp[16] = {0, 49, 49, 47, 46, 43, 41, 38, 34, 31, 27, 22, 18, 13, 8, 3};

TEST(ColourCycling, TheFirstPassIsAGreyRampFromBrightToDark) {
  const auto& grey = greyRamp;
  for (int i = 1; i <= 15; ++i)
    EXPECT_EQ(cyclingColour(i, 0), grey[i] * 65536 + grey[i] * 256 + grey[i]) << "index " << i;
  EXPECT_EQ(cyclingColour(1, 0), 3223857);
  EXPECT_EQ(cyclingColour(15, 0), 197379);
}

TEST(ColourCycling, ColoursAtLaterPhases) {
  const struct {
    int passes, index;
    std::int32_t packed;
  } cases[] = {
      {1, 8, 2171426},  // blue 33, green 34, red 34
      {1, 15, 131587},  // blue 2, green 2, red 3
      // t about 3.0, the phase of the 101st pass
      {100, 1, 49 * 65536 + 1 * 256 + 22},    // blue 49, green 1, red 22
      {100, 15, 10 * 65536 + 49 * 256 + 40},  // blue |cos 4.5|, green |cos 3|, red |cos 2.5|
  };
  for (const auto& c : cases)
    EXPECT_EQ(cyclingColour(c.index, phaseAfter(c.passes)), c.packed)
        << c.passes << " passes, index " << c.index;
  EXPECT_EQ(phaseAfter(1), 0.0299999993f);
}

TEST(ColourCycling, EachPassWritesTheNextPhase) {
  Cycling c;
  c.backend.onPoll = buttonAtPass(101);
  EXPECT_EQ(c.run(), 0);
  ASSERT_EQ(c.seen.size(), 101u);
  for (int i = 1; i <= 15; ++i)
    EXPECT_EQ(c.seen[0][i], levels(greyRamp[i], greyRamp[i], greyRamp[i])) << "index " << i;
  EXPECT_EQ(c.seen[1][8], levels(34, 34, 33));
  EXPECT_EQ(c.seen[1][15], levels(3, 2, 2));
  // The 101st status read sees the colours of the phase after 100 passes.
  EXPECT_EQ(c.seen[100][1], levels(22, 1, 49));
  EXPECT_EQ(c.seen[100][15], levels(40, 49, 10));
  for (const Palette& p : c.seen) ASSERT_EQ(p[0], levels(0, 0, 0)) << "black never changes";
  EXPECT_EQ(screen.palette, defaultPalette);
}

TEST(ColourCycling, OnlyEscOrAButtonEndsIt) {
  const struct {
    const char* what;
    std::vector<std::string> keys;
    std::deque<MouseReading> readings;
    int passes;
    std::string keyLeft;
  } cases[] = {
      {"Esc is consumed", {"\x1b"}, {}, 1, ""},
      {"other keys are discarded", {"a", keyText::left, "\r", "\x1b", "b"}, {}, 4, "b"},
      {"a second Esc is left for the caller", {"\x1b", "\x1b"}, {}, 1, "\x1b"},
      {"a held left button", {}, {{1, 5, 5}}, 1, ""},
      {"a held right button", {}, {{2, 5, 5}}, 1, ""},
      {"the middle button", {}, {{0, 0, 0}, {0, 0, 0}, {4, 9, 9}}, 3, ""},
      {"two buttons at once", {}, {{0, 0, 0}, {3, 9, 9}}, 2, ""},
      {"a key and a button in one pass", {"q"}, {{0, 0, 0}, {1, 1, 1}}, 2, ""},
  };
  for (const auto& k : cases) {
    Cycling c;
    for (const std::string& key : k.keys) c.backend.keys.push(key);
    c.backend.readings = k.readings;
    c.backend.onPoll = [](TestBackend& t) {
      if (t.polls == 50) t.current.buttons = 1;  // a case that does not end stops here
    };
    std::string left = "?";
    EXPECT_EQ(c.run([&] { left = readKey(); }), 0) << k.what;
    EXPECT_EQ(int(c.seen.size()), k.passes) << k.what;
    EXPECT_EQ(left, k.keyLeft) << k.what;
    EXPECT_EQ(screen.palette, defaultPalette) << k.what;
  }
}

TEST(ColourCycling, KeysTypedWhileCyclingAreReadInTheNextPass) {
  Cycling c;
  c.backend.onPoll = [](TestBackend& t) {
    if (t.polls == 3) t.keys.push("x");
    if (t.polls == 6) t.keys.push("\x1b");
  };
  EXPECT_EQ(c.run(), 0);
  EXPECT_EQ(c.seen.size(), 7u);
}

// The button is not waited for: the caller finds it still down and starts a selection.
TEST(ColourCycling, TheButtonIsStillDownOnReturn) {
  Cycling c;
  c.backend.readings = {{1, 120, 80}};
  float buttons = 0, x = 0, y = 0;
  c.run([&] { mouseStatus(buttons, x, y); });
  EXPECT_EQ(c.seen.size(), 2u) << "one pass, then the caller's own read";
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 80);
}

TEST(ColourCycling, EveryCallStartsFromTheGreyRamp) {
  Cycling c;
  c.backend.onPoll = buttonAtPass(30);
  c.run([] { cyclePalette(); });
  ASSERT_EQ(c.seen.size(), 31u) << "the second call ends at once: the button is held";
  EXPECT_EQ(c.seen[30], c.seen[0]);
  EXPECT_NE(c.seen[29], c.seen[0]);
}

TEST(ColourCycling, LeavesThePixelsAndThePointerAlone) {
  for (const bool shown : {false, true}) {
    TestBackend b;
    onFreshScreen(b, [&] {
      RenderCursor cursor;
      renderView(cursor, 16);
      b.onPoll = buttonAtPass(b.polls + 20);
      setPixel(5, 475, 16);  // drawn as 15, so it cycles with entry 15
      mouseReset();
      if (shown) mouseShow();
      const int visibility = pointerVisibilityCount();
      const Screen picture = screen;
      cyclePalette();
      EXPECT_EQ(screen.pixels, picture.pixels);
      EXPECT_EQ(getPixel(5, 475), 15);
      EXPECT_EQ(pointerVisibilityCount(), visibility) << "shown " << shown;
    });
  }
}

TEST(ColourCycling, GivesTheDefaultPaletteBack) {
  Cycling c;
  c.backend.onPoll = buttonAtPass(77);
  c.run();
  ASSERT_NE(c.seen.back(), defaultPalette);
  EXPECT_EQ(screen.palette, defaultPalette);
  EXPECT_EQ(screen.palette[1], levels(0, 0, 42));
  EXPECT_EQ(screen.palette[15], levels(63, 63, 63));
}

TEST(ColourCycling, TheBreakKeyEndsIt) {
  TestBackend b;
  bool returned = false;
  b.onPoll = [](TestBackend& t) {
    if (t.polls == 5) requestBreak();
    if (t.polls > 5) t.keys.push("x");
  };
  const int status = onFreshScreen(b, [&] {
    cyclePalette();
    returned = true;
  });
  EXPECT_EQ(status, breakExitStatus);
  EXPECT_FALSE(returned);
}

}  // namespace
