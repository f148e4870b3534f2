// The whole program driven by random replay scripts, watched at every poll: it never fails or
// crashes, its flags stay flags, every pop-up puts back the screen it covered, and the
// selection outline leaves no trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "effects/outline_trail.h"
#include "services/render_running.h"
#include "services/screen.h"
#include "services/stop.h"
#include "state/view_parameters.h"
#include "support/observed_run.h"
#include "support/random_script.h"

namespace {

using Pixels = decltype(Screen::pixels);

// Both corners included.
struct Rect {
  int x1, y1, x2, y2;
};

constexpr Rect menuArea{224, 144, 368, 232};
constexpr Rect aboutArea{144, 132, 480, 269};
constexpr Rect dialogArea{144, 132, 480, 389};  // the properties dialog and the warning
constexpr Rect menuItems[] = {{224, 144, 368, 168}, {224, 176, 368, 200}, {224, 208, 368, 232}};

constexpr std::uint8_t black = 0, grey = 7, darkGrey = 8, white = 15;

// What the program is doing at a poll, as far as the screen tells.
enum class Phase {
  start,
  render,
  cycling,
  select,  // waiting for a button, or dragging the outline
  menu,
  about,
  dialog,
  warning,
  between,  // a pop-up has gone and no next pass has begun; the program never polls there
  stopped,  // the closing prompt after a break or a failure
};

const char* nameOf(Phase p) {
  switch (p) {
    case Phase::start:
      return "the start";
    case Phase::render:
      return "a render";
    case Phase::cycling:
      return "the colour cycling";
    case Phase::select:
      return "the wait for a button or a drag";
    case Phase::menu:
      return "the menu";
    case Phase::about:
      return "the About box";
    case Phase::dialog:
      return "the properties dialog";
    case Phase::warning:
      return "the iteration warning";
    case Phase::between:
      return "a poll between the pop-ups and the next pass";
    case Phase::stopped:
      return "the closing prompt";
  }
  return "?";
}

// Pop-ups, known by pixels that stay the same for as long as they are open.

// Read straight from the pixels, as the model looks at every poll.
bool rowIs(int y, int x1, int x2, std::uint8_t colour) {
  const std::uint8_t* row = &screen.pixels[static_cast<std::size_t>(y * screenWidth)];
  return std::all_of(row + x1, row + x2 + 1, [=](std::uint8_t pixel) { return pixel == colour; });
}
bool columnIs(int x, int y1, int y2, std::uint8_t colour) {
  const std::uint8_t* column = &screen.pixels[static_cast<std::size_t>(x)];
  for (int y = y1; y <= y2; ++y)
    if (column[y * screenWidth] != colour) return false;
  return true;
}
bool ringIs(const Rect& r, std::uint8_t colour) {
  return rowIs(r.y1, r.x1, r.x2, colour) && rowIs(r.y2, r.x1, r.x2, colour) &&
         columnIs(r.x1, r.y1, r.y2, colour) && columnIs(r.x2, r.y1, r.y2, colour);
}
bool raisedFrameAt(const Rect& r) {
  return rowIs(r.y1, r.x1, r.x2, white) && columnIs(r.x1, r.y1, r.y2, white) &&
         rowIs(r.y2, r.x1 + 1, r.x2, darkGrey) && columnIs(r.x2, r.y1 + 1, r.y2, darkGrey) &&
         ringIs({r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1}, grey);
}
// The black gaps between the items, and the items' grey inner rings, which a press leaves.
bool menuOpen() {
  for (int y = 169; y <= 175; ++y)
    if (!rowIs(y, menuArea.x1, menuArea.x2, black) ||
        !rowIs(y + 32, menuArea.x1, menuArea.x2, black))
      return false;
  return std::all_of(std::begin(menuItems), std::end(menuItems), [](const Rect& r) {
    return ringIs({r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1}, grey);
  });
}
bool aboutOpen() {
  return raisedFrameAt(aboutArea);
}
// The corners of field 1's white value box, which neither a text nor the cursor bar reaches.
bool fieldBoxShown() {
  return screen.at(306, 150) == white && screen.at(462, 150) == white &&
         screen.at(306, 162) == white && screen.at(462, 162) == white;
}
bool propertiesOpen() {
  return raisedFrameAt(dialogArea) && fieldBoxShown();
}
bool warningOpen() {
  return raisedFrameAt(dialogArea) && !fieldBoxShown();
}

std::size_t indexOf(int x, int y) {
  return static_cast<std::size_t>(y * screenWidth + x);
}

// Columns x1 to x2 of one row.
struct Span {
  int x1, x2;
};

constexpr Rect nowhere{0, 0, -1, -1};

// The picture as it stands, held to the screen. A comparison that finds a row equal to the
// picture, but in the columns it leaves out, remembers so with the write count: until a write
// reaches the row again, the row needs no comparison that leaves out those columns or more.
// Every operation that writes the pixels marks its rows, so this finds every difference the
// comparison of the whole screen at every look would find, and reports the same first one.
class Picture {
 public:
  // The screen as it stands becomes the picture.
  void take() {
    pixels_ = screen.pixels;
    rows_.fill({true, screenWrites(), 1, 0});
  }

  // "" when the screen equals the picture outside the rectangle (everywhere for an empty one).
  std::string strayOutside(const Rect& r) {
    return strayBeside(
        r,
        [&](int) {
          return std::array{Span{r.x1, r.x2}};
        },
        false);
  }

  // "" when the screen differs from the picture only on the border of the rectangle from one
  // corner to the other, and there only by the outline's inversion.
  std::string strayBesideOutline(int ax, int ay, int bx, int by) {
    const Rect r{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    auto border = [&](int y) {
      if (y == r.y1 || y == r.y2) return std::array{Span{r.x1, r.x2}, Span{1, 0}};  // one span
      return std::array{Span{r.x1, r.x1}, Span{r.x2, r.x2}};
    };
    return strayBeside(r, border, true);
  }

 private:
  // Row y equalled the picture at write count `at` but in columns gapX1 to gapX2.
  struct RowMatch {
    bool known = false;
    std::uint64_t at = 0;
    int gapX1 = 1, gapX2 = 0;
  };

  // "" when the screen equals the picture but in the spans that `spans` gives for each row of
  // the rectangle, in order from left to right. Pixels there may be anything, or when
  // `inverted` is set, the picture's own colour or its inverse.
  template <typename Spans>
  std::string strayBeside(const Rect& r, Spans spans, bool inverted) {
    for (int y = 0; y < screenHeight; ++y) {
      auto rowSpans = spans(y);
      if (y < r.y1 || y > r.y2) rowSpans.fill(Span{1, 0});
      const bool compared = !unchangedBeside(y, rowSpans);
      std::size_t plainFrom = indexOf(0, y);
      for (const Span& span : rowSpans) {
        if (span.x1 > span.x2) continue;
        if (compared)
          if (std::string stray = plain(plainFrom, indexOf(span.x1, y)); !stray.empty())
            return stray;
        for (std::size_t i = indexOf(span.x1, y); inverted && i <= indexOf(span.x2, y); ++i)
          if (screen.pixels[i] != pixels_[i] && screen.pixels[i] != (pixels_[i] ^ 15))
            return "the outline at " + difference(i);
        plainFrom = indexOf(span.x2, y) + 1;
      }
      if (!compared) continue;
      if (std::string stray = plain(plainFrom, indexOf(0, y + 1)); !stray.empty()) return stray;
      rows_[static_cast<std::size_t>(y)] = matchBeside(rowSpans);
    }
    return "";
  }

  // Row y has not been written since it was found equal but in columns that the spans leave
  // out too.
  template <typename RowSpans>
  bool unchangedBeside(int y, const RowSpans& rowSpans) const {
    const RowMatch& m = rows_[static_cast<std::size_t>(y)];
    if (!m.known || lastWriteOfRow(y) > m.at) return false;
    return m.gapX1 > m.gapX2 || std::any_of(rowSpans.begin(), rowSpans.end(), [&](Span s) {
             return s.x1 <= m.gapX1 && m.gapX2 <= s.x2;
           });
  }

  // A row just found equal but in the spans: equal, as of now, outside the columns from the
  // first span to the last.
  template <typename RowSpans>
  static RowMatch matchBeside(const RowSpans& rowSpans) {
    RowMatch m{true, screenWrites(), 1, 0};
    for (const Span& span : rowSpans) {
      if (span.x1 > span.x2) continue;
      m.gapX1 = m.gapX1 > m.gapX2 ? span.x1 : std::min(m.gapX1, span.x1);
      m.gapX2 = std::max(m.gapX2, span.x2);
    }
    return m;
  }

  // "" when the screen equals the picture from index `from` up to `end`.
  std::string plain(std::size_t from, std::size_t end) const {
    if (from >= end || std::memcmp(&screen.pixels[from], &pixels_[from], end - from) == 0)
      return "";
    const auto* at = std::mismatch(&screen.pixels[from], &screen.pixels[end], &pixels_[from]).first;
    return difference(static_cast<std::size_t>(at - screen.pixels.data()));
  }

  std::string difference(std::size_t i) const {
    std::ostringstream text;
    text << '(' << i % screenWidth << ", " << i / screenWidth << ") is " << int{screen.pixels[i]}
         << ", the picture has " << int{pixels_[i]};
    return text.str();
  }

  Pixels pixels_{};
  std::array<RowMatch, screenHeight> rows_{};
};

// The outline's start corner is the first pixel of its trail; an erased trail is all zeros.
bool outlineShown() {
  return outlineTrail.x[1] != 0 || outlineTrail.y[1] != 0 || outlineTrail.x[2] != 0 ||
         outlineTrail.y[2] != 0;
}

// The picture as it stands, followed from poll to poll. Only a render changes it; everything
// else that draws must be confined to its pop-up or to the outline's border and must give the
// picture back when it goes.
class ScreenModel {
 public:
  void observe(const MouseReading& pointer) {
    if (sameAsLastLook(pointer)) return;
    if (phase_ == Phase::start) picture_.take();
    // The render drew its last block after its last poll.
    if (phase_ == Phase::render && !RenderRunning::now()) picture_.take();
    const Phase next = nextPhase();
    check(next, pointer);
    remember(next, pointer);
    phase_ = next;
    reached_.insert(next);
  }
  void stop() {
    phase_ = Phase::stopped;
    reached_.insert(phase_);
  }
  // The program ended by itself.
  void end() {
    if (phase_ != Phase::stopped) expect(picture_.strayOutside(nowhere), "when the program ended");
  }
  const std::string& fault() const { return fault_; }
  bool reached(Phase p) const { return reached_.count(p) != 0; }
  bool outlineSeen() const { return outlineSeen_; }

 private:
  Phase nextPhase() const {
    if (RenderRunning::now()) return Phase::render;
    // Only the cycling changes the palette, and it restores the default before it returns.
    if (screen.palette != defaultPalette) return Phase::cycling;
    switch (phase_) {
      case Phase::menu:
        if (menuOpen()) return Phase::menu;
        if (propertiesOpen()) return Phase::dialog;
        if (warningOpen()) return Phase::warning;
        if (aboutOpen()) return Phase::about;
        return Phase::between;
      case Phase::about:
        if (aboutOpen()) return Phase::about;
        return warningOpen() ? Phase::warning : Phase::between;
      case Phase::dialog:
        if (propertiesOpen()) return Phase::dialog;
        return warningOpen() ? Phase::warning : Phase::between;
      case Phase::warning:
        return warningOpen() ? Phase::warning : Phase::between;
      case Phase::between:
        if (menuOpen()) return Phase::menu;
        if (propertiesOpen()) return Phase::dialog;
        if (warningOpen()) return Phase::warning;
        if (aboutOpen()) return Phase::about;
        return Phase::between;
      default:
        return menuOpen() ? Phase::menu : Phase::select;
    }
  }

  void check(Phase next, const MouseReading& pointer) {
    const std::string when = std::string("in ") + nameOf(next) + " after " + nameOf(phase_);
    switch (next) {
      case Phase::render:
      case Phase::cycling:
        // A render changes the picture from its first poll on, the cycling only the colours.
        if (phase_ != next) expect(picture_.strayOutside(nowhere), when);
        return;
      case Phase::select:
        if (!outlineShown()) return expect(picture_.strayOutside(nowhere), when);
        outlineSeen_ = true;
        return expect(
            picture_.strayBesideOutline(static_cast<int>(outlineTrail.x[1]),
                                        static_cast<int>(outlineTrail.y[1]), pointer.x, pointer.y),
            when);
      case Phase::menu:
        return expect(picture_.strayOutside(menuArea), when);
      case Phase::about:
        return expect(picture_.strayOutside(aboutArea), when);
      case Phase::dialog:
      case Phase::warning:
        return expect(picture_.strayOutside(dialogArea), when);
      default:
        return expect(picture_.strayOutside(nowhere), when);
    }
  }

  // A wait that sees what the last poll saw would only repeat its checks: everything they
  // read is the same. The pixels are the same where no operation has written them since.
  struct Look {
    std::uint64_t screenWrites = 0;
    MouseReading pointer;
    std::array<float, 4> trail{};
  };
  static std::array<float, 4> trailStart() {
    return {outlineTrail.x[1], outlineTrail.y[1], outlineTrail.x[2], outlineTrail.y[2]};
  }
  bool sameAsLastLook(const MouseReading& pointer) const {
    const bool waiting = phase_ != Phase::start && phase_ != Phase::render &&
                         phase_ != Phase::cycling && phase_ != Phase::stopped;
    return waiting && !RenderRunning::now() && screen.palette == defaultPalette &&
           pointer.x == last_.pointer.x && pointer.y == last_.pointer.y &&
           last_.trail == trailStart() && screenWrites() == last_.screenWrites;
  }
  void remember(Phase next, const MouseReading& pointer) {
    if (next == Phase::render || next == Phase::cycling) return;
    last_.screenWrites = screenWrites();
    last_.pointer = pointer;
    last_.trail = trailStart();
  }

  void expect(const std::string& stray, const std::string& when) {
    if (!stray.empty() && fault_.empty()) fault_ = stray + " " + when;
  }

  Picture picture_;
  Look last_;
  Phase phase_ = Phase::start;
  std::set<Phase> reached_;
  bool outlineSeen_ = false;
  std::string fault_;
};

// One script through the whole program with the model watching every poll.
class RandomRun : public ObservedRun {
 public:
  explicit RandomRun(const std::string& script)
      : ObservedRun(script, [this](int poll) { look(poll); }) {}

  PollAnswer pollMouse(const PollContext& context) override {
    const PollAnswer answer = ObservedRun::pollMouse(context);
    pointer_ = answer.mouse;
    // The scripted backend raises no other request than the break key.
    breakRequested_ = breakRequested_ || answer.breakPressed;
    return answer;
  }

  // The exit status, and "" or what went wrong.
  std::string verdict(int status) {
    if (status == 0) model_.end();
    if (!fault_.empty()) return fault_;
    if (!model_.fault().empty()) return model_.fault();
    const std::string r = reports();
    if (status != 0 && status != stepsRanOutStatus && status != breakExitStatus)
      return "exit status " + std::to_string(status) + ", reports: " + r;
    if ((status == breakExitStatus || breakRequested_) &&
        (r.find("*Break*") == std::string::npos ||
         r.find("Hit any key to return to system") == std::string::npos))
      return "the break key ended the run without its notice; reports: " + r;
    if (status == breakExitStatus && !breakRequested_) return "exit status 130 without a break";
    return "";
  }
  int polls() const { return polls_; }
  const ScreenModel& model() const { return model_; }

 private:
  void look(int poll) {
    polls_ = poll;
    const float cancel = viewParameters.cancelFlag, abort = viewParameters.abortFlag;
    if ((cancel != 0 && cancel != 1) || (abort != 0 && abort != 1))
      note(poll, "cancelFlag " + std::to_string(cancel) + ", abortFlag " + std::to_string(abort));
    const std::string r = reports();
    if (r.empty()) {
      model_.observe(pointer_);
      if (!model_.fault().empty()) note(poll, model_.fault());
      return;
    }
    model_.stop();
    for (const char* failure : {"Overflow", "Illegal function call", "Subscript out of range"})
      if (r.find(failure) != std::string::npos) note(poll, "failure report: " + r);
  }
  void note(int poll, const std::string& what) {
    if (fault_.empty()) fault_ = "at poll " + std::to_string(poll) + ": " + what;
  }

  MouseReading pointer_;
  bool breakRequested_ = false;
  int polls_ = 0;
  ScreenModel model_;
  std::string fault_;
};

// The seeds of this build tree (RANDOM_FIRST_SEED and RANDOM_SEEDS), in tests of 40 scripts.
constexpr int scriptsPerChunk = 40;
static_assert(RANDOM_SEEDS % scriptsPerChunk == 0);

// What a chunk of runs reached, so that a change of the generator cannot make them idle.
struct Reach {
  int outline = 0, menu = 0, about = 0, dialog = 0, warning = 0, stopped = 0;

  void add(const ScreenModel& m) {
    outline += m.outlineSeen();
    menu += m.reached(Phase::menu);
    about += m.reached(Phase::about);
    dialog += m.reached(Phase::dialog);
    warning += m.reached(Phase::warning);
    stopped += m.reached(Phase::stopped);
  }
};

class RandomRuns : public ::testing::TestWithParam<int> {};

TEST_P(RandomRuns, EveryPollKeepsThePictureAndTheFlags) {
  long steps = 0, polls = 0;
  Reach reach;
  for (int i = 0; i < scriptsPerChunk; ++i) {
    const auto seed = static_cast<std::uint32_t>(GetParam() + i);
    std::cout << "seed " << seed << std::endl;
    const RandomScript script = randomScript(seed);
    RandomRun run(script.text);
    const int status = run.run();
    const std::string verdict = run.verdict(status);
    EXPECT_EQ(verdict, "") << "seed " << seed << ", exit status " << status << ", script:\n"
                           << script.text;
    steps += script.steps;
    polls += run.polls();
    reach.add(run.model());
  }
  std::cout << "scripts " << scriptsPerChunk << ", steps " << steps << ", polls " << polls
            << "; runs that reached the outline " << reach.outline << ", the menu " << reach.menu
            << ", the About box " << reach.about << ", the dialog " << reach.dialog
            << ", the warning " << reach.warning << ", a break " << reach.stopped << std::endl;
  EXPECT_GT(reach.outline, 0);
  EXPECT_GT(reach.menu, 0);
  EXPECT_GT(reach.about, 0);
  EXPECT_GT(reach.dialog, 0);
  EXPECT_GT(reach.warning, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRuns,
                         ::testing::Range(RANDOM_FIRST_SEED, RANDOM_FIRST_SEED + RANDOM_SEEDS,
                                          scriptsPerChunk));

}  // namespace
