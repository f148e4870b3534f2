// A session cut into film frames, without an encoder: which poll's screen each frame shows in
// both timings, how long each lasts, where the pointer is drawn, and that the timeline reading
// ahead changes nothing the player sees.
#include "film/session_film.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "film/film_frame.h"
#include "film/poll_timeline.h"
#include "live/pointer_sprite.h"
#include "script/script.h"
#include "script/script_player.h"

namespace {

constexpr int fps = 30;
constexpr int endTag = 9999;

// Each screen of a poll carries its number in its first two pixels.
int tagOf(const FilmFrame& frame) {
  return frame.pixels[0] + 16 * frame.pixels[1] + 256 * frame.pixels[2];
}

void tag(Screen& screen, int number) {
  screen.pixels[0] = std::uint8_t(number % 16);
  screen.pixels[1] = std::uint8_t(number / 16 % 16);
  screen.pixels[2] = std::uint8_t(number / 256 % 16);
}

struct Shown {
  int tag;
  std::int64_t frames;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  return out << "{" << shown.tag << ", " << shown.frames << "}";
}

class KeptFrames : public FilmWriter {
 public:
  void add(const FilmFrame& frame, std::int64_t frames) override {
    shown.push_back({tagOf(frame), frames});
  }
  void finish() override { finished = true; }

  std::vector<Shown> shown;
  bool finished = false;
};

// The script played poll by poll, each poll's screen tagged with its number and, where
// changeColours says, in colours of its own; the run ends on a screen tagged endTag.
std::vector<Shown> cut(const std::string& script, bool changeColours = false) {
  auto timeline = std::make_unique<PollTimeline>(stepsOf(parseScript(script)));
  PollTimeline* moments = timeline.get();
  ScriptPlayer player(std::move(timeline));
  KeptFrames kept;
  SessionFilm film(kept, fps, moments);
  Screen screen;
  for (int number = 0; !player.stepsRanOut(); ++number) {
    const std::optional<std::int64_t> at = player.nextPollAt();
    const PlayedPoll& played = player.poll();
    tag(screen, number);
    if (changeColours) screen.palette[1].red = std::uint8_t(number % 64);
    film.polled(screen, false, played.record.mouse, at);
  }
  tag(screen, endTag % 4096);
  film.end(screen);
  EXPECT_TRUE(kept.finished);
  return kept.shown;
}

// By polls a poll is a millisecond: the frame at 33.3 ms shows poll 33, and the last screen
// takes the frame after the last poll's time.
TEST(SessionFilm, ByPollsEachPollIsAMillisecond) {
  EXPECT_EQ(cut("idle 100\n"), (std::vector<Shown>{{0, 1}, {33, 1}, {66, 1}, {endTag % 4096, 1}}));
}

// Each change of the colours is on the film for a frame of its own, as the window shows it;
// the first poll's colours are those of a fresh screen, no change.
TEST(SessionFilm, ByPollsEachChangeOfTheColoursHasAFrame) {
  EXPECT_EQ(cut("idle 5\n", true),
            (std::vector<Shown>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {endTag % 4096, 1}}));
}

// A recording's poll of an `at` comes at it, the quiet polls after it a thousandth of a frame
// apart: the frame of the `at` shows its poll, the frames after it up to the next `at` the
// last of them.
TEST(SessionFilm, ARecordingsQuietPollsFollowInQuickSuccession) {
  EXPECT_EQ(cut("timing exact\nidle 10\nat 1\nmove 5 5\nidle 10\nat 2\nkey a\nidle 1\n"),
            (std::vector<Shown>{{0, 1}, {9, 29}, {10, 1}, {19, 29}, {endTag % 4096, 1}}));
}

// In a recording too each change of the colours has a frame; the last lasts until the next
// `at`, and those that would come after it wait for it.
TEST(SessionFilm, ARecordingsChangesOfTheColoursHaveAFrameEachUntilTheNextMoment) {
  std::vector<Shown> expected;
  for (int poll = 0; poll <= 8; ++poll) expected.push_back({poll, 1});
  expected.push_back({9, 21});
  for (int poll = 10; poll <= 18; ++poll) expected.push_back({poll, 1});
  expected.push_back({19, 21});
  expected.push_back({endTag % 4096, 1});
  EXPECT_EQ(cut("timing exact\nidle 10\nat 1\nmove 5 5\nidle 10\nat 2\nkey a\nidle 1\n", true),
            expected);
  expected.clear();
  for (int poll = 0; poll <= 29; ++poll) expected.push_back({poll, 1});
  expected.push_back({endTag % 4096, 1});
  EXPECT_EQ(cut("timing exact\nidle 100\nat 1\nkey a\nidle 1\n", true), expected);
}

// Polls with the same moment: the frame shows the last of them; moments that do not fall on a
// frame are shown from the first frame after them.
TEST(SessionFilm, AFrameShowsTheLastPollAtOrBeforeIt) {
  EXPECT_EQ(cut("timing exact\nat 0\nidle 1\nat 0\nmove 1 1\nidle 1\nat 0.05\nmove 2 2\nidle 1\n"
                "at 0.051\nmove 3 3\nidle 1\nat 0.1\nmove 4 4\nidle 1\n"),
            (std::vector<Shown>{{1, 2}, {3, 1}, {endTag % 4096, 1}}));
}

// A script in exact timing without a moment is paced by its polls.
TEST(SessionFilm, AnExactScriptWithoutMomentsGoesByPolls) {
  EXPECT_EQ(cut("timing exact\nidle 40\n"),
            (std::vector<Shown>{{0, 1}, {33, 1}, {endTag % 4096, 1}}));
}

// A script's bytes from a text, as a file would give them.
class TextBytes : public ByteSource {
 public:
  explicit TextBytes(std::string text) : text_(std::move(text)) {}
  std::size_t read(std::span<char> buffer) override {
    const std::size_t n = text_.copy(buffer.data(), buffer.size(), offset_);
    offset_ += n;
    return n;
  }

 private:
  std::string text_;
  std::size_t offset_ = 0;
};

// The timeline reads ahead to the next `at`; the player still meets every step, and a refusal,
// where it would without it.
TEST(PollTimeline, ThePlayerSeesTheSameSteps) {
  const std::string script = "timing exact\nat 0\nmove 1 2\nidle 2\nsnap a.png\nat 9\nbogus\n";
  const auto play = [](std::unique_ptr<StepSource> steps) {
    ScriptPlayer player(std::move(steps));
    std::vector<std::string> polls;
    while (!player.stepsRanOut()) {
      const PlayedPoll& p = player.poll();
      polls.push_back(std::to_string(p.record.mouse.x) + "," + std::to_string(p.outputs.size()) +
                      "," + p.refusal.value_or("-"));
      if (p.refusal) break;
    }
    return polls;
  };
  const auto lineSource = [&] {
    return std::make_unique<ScriptReader>(std::make_unique<TextBytes>(script));
  };
  EXPECT_EQ(play(std::make_unique<PollTimeline>(lineSource())), play(lineSource()));
}

// The pointer is drawn where the program shows it, its tip at the mouse, cut at the screen's
// edges; the rest is the screen's, in the screen's palette.
TEST(FilmFrame, ThePointerOverTheScreen) {
  Screen screen;
  screen.pixels.fill(3);
  screen.palette[3] = {1, 2, 3};
  const struct {
    bool visible;
    int x, y;
  } cases[] = {{true, 100, 50}, {false, 100, 50}, {true, 635, 470}};
  for (const auto& c : cases) {
    FilmFrame frame;
    composeFilmFrame(screen, c.visible, {0, c.x, c.y}, frame);
    EXPECT_EQ(frame.palette, screen.palette);
    int pointerPixels = 0;
    for (int y = 0; y < screenHeight; ++y) {
      for (int x = 0; x < screenWidth; ++x) {
        const int column = x - c.x, row = y - c.y;
        const bool inArrow =
            column >= 0 && row >= 0 && column < pointerWidth && row < pointerHeight;
        const PointerDot dot = inArrow ? pointerDot(column, row) : PointerDot::none;
        const std::uint8_t expected = !c.visible || dot == PointerDot::none ? 3
                                      : dot == PointerDot::outline          ? pointerOutlineIndex
                                                                            : pointerBodyIndex;
        pointerPixels += expected != 3;
        ASSERT_EQ(frame.pixels[y * screenWidth + x], expected) << x << "," << y;
      }
    }
    EXPECT_EQ(pointerPixels > 0, c.visible);
  }
  EXPECT_EQ(filmColour(screen.palette, 3), 0x04080c);
  EXPECT_EQ(filmColour(screen.palette, pointerOutlineIndex), 0x000000);
  EXPECT_EQ(filmColour(screen.palette, pointerBodyIndex), 0xffffff);
}

}  // namespace
