// The script player alone: small scripts and the polls they give, each with its input, its
// clock, its output steps and where the steps ran out, in both timings.
#include "script/script_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "script/script.h"

namespace {

// A poll as the tables below write it: "buttons x y", the keys by their step names, "break",
// "close", "clock" and the milliseconds of the day, the outputs, then "ran out" where the
// steps did; and "at" the moment the script gives the poll, asked before it.
std::string described(const PlayedPoll& poll, std::int64_t clock, std::optional<std::int64_t> at) {
  std::string text;
  const auto add = [&text](const std::string& word) {
    if (!text.empty()) text += ' ';
    text += word;
  };
  if (!poll.stepsRanOut) {
    const MouseReading& m = poll.record.mouse;
    add(std::to_string(m.buttons) + " " + std::to_string(m.x) + " " + std::to_string(m.y));
    for (const std::string& key : poll.record.keys) add("key " + keyName(key));
    if (poll.record.breakPressed) add("break");
    if (poll.record.closed) add("close");
    add("clock " + std::to_string(clock));
  }
  for (const OutputStep& output : poll.outputs) {
    if (const auto* snap = std::get_if<step::Snap>(&output))
      add("snap " + snap->file);
    else
      add("state");
  }
  if (poll.stepsRanOut) add("ran out");
  if (at) add("at " + std::to_string(*at));
  return text;
}

struct Played {
  std::int64_t clockBefore;  // before the first poll
  std::vector<std::string> polls;
};

// Every poll up to the one where the steps ran out, but never more than a hundred.
Played play(const std::string& script) {
  ScriptPlayer player(parseScript(script));
  Played played{player.clock(), {}};
  for (int i = 0; i < 100; ++i) {
    const bool ranOutForeseen = player.stepsRanOut();
    const std::optional<std::int64_t> at = player.nextPollAt();
    const PlayedPoll poll = player.poll();
    EXPECT_EQ(poll.stepsRanOut, ranOutForeseen) << script << "\npoll " << i + 1;
    played.polls.push_back(described(poll, player.clock(), at));
    if (poll.stepsRanOut) return played;
  }
  ADD_FAILURE() << "the steps did not run out within 100 polls:\n" << script;
  return played;
}

struct Case {
  std::string script;
  std::int64_t clockBefore;
  std::vector<std::string> polls;
};

constexpr std::int64_t noon = ScriptPlayer::startClock;

TEST(ScriptPlayer, TimingByPolls) {
  const Case cases[] = {
      {"", noon, {"ran out"}},
      // Each input step is its poll and the quiet polls after it; the clock moves first.
      {"clock 0\nmove 10 20\npress left\nidle 2",
       noon,
       {"0 10 20 clock 0", "0 10 20 clock 1", "0 10 20 clock 2", "0 10 20 clock 3",
        "0 10 20 clock 4", "0 10 20 clock 5", "1 10 20 clock 6", "1 10 20 clock 7",
        "1 10 20 clock 8", "1 10 20 clock 9", "1 10 20 clock 10", "1 10 20 clock 11",
        "1 10 20 clock 12", "1 10 20 clock 13", "ran out"}},
      // Outputs, wait and clock at once, with the poll's input; those after the last poll's
      // steps come at the poll that finds the steps run out.
      {"state\nwait 1.5\nkey a\nidle 1\nsnap a.png\nstate\nclock 100\nidle 1\nsnap b.png",
       noon,
       {"0 0 0 key a clock 43201501 state", "0 0 0 clock 43201502", "0 0 0 clock 43201503",
        "0 0 0 clock 43201504", "0 0 0 clock 43201505", "0 0 0 clock 43201506",
        "0 0 0 clock 43201507", "0 0 0 clock 100000 snap a.png state", "snap b.png ran out"}},
      // Buttons add up and come up by name; break and close are input steps too.
      {"press left+middle\nrelease middle\nbreak\nclose",
       noon,
       {"5 0 0 clock 43200001",
        "5 0 0 clock 43200002",
        "5 0 0 clock 43200003",
        "5 0 0 clock 43200004",
        "5 0 0 clock 43200005",
        "5 0 0 clock 43200006",
        "1 0 0 clock 43200007",
        "1 0 0 clock 43200008",
        "1 0 0 clock 43200009",
        "1 0 0 clock 43200010",
        "1 0 0 clock 43200011",
        "1 0 0 clock 43200012",
        "1 0 0 break clock 43200013",
        "1 0 0 clock 43200014",
        "1 0 0 clock 43200015",
        "1 0 0 clock 43200016",
        "1 0 0 clock 43200017",
        "1 0 0 clock 43200018",
        "1 0 0 close clock 43200019",
        "1 0 0 clock 43200020",
        "1 0 0 clock 43200021",
        "1 0 0 clock 43200022",
        "1 0 0 clock 43200023",
        "1 0 0 clock 43200024",
        "ran out"}},
      // The clock wraps at midnight, and a clock step before any poll waits for one.
      {"clock 86399.999\nidle 2\nwait 0.5\nidle 1",
       noon,
       {"0 0 0 clock 86399999", "0 0 0 clock 0", "0 0 0 clock 501", "ran out"}},
  };
  for (const Case& c : cases) {
    const Played played = play(c.script);
    EXPECT_EQ(played.clockBefore, c.clockBefore) << c.script;
    EXPECT_EQ(played.polls, c.polls) << c.script;
  }
}

TEST(ScriptPlayer, ExactTiming) {
  const Case cases[] = {
      {"timing exact\n", noon, {"ran out"}},
      // The leading clock steps give the clock before any poll, an `at` among them passed
      // over; the input before an idle comes at its first poll, and the clock stands where the
      // steps put it.
      {"timing exact\nat 0\nclock 100.25\nidle 2\nat 3.5\nmove 10 20\npress left\nkey a\n"
       "key Left\nidle 1\nrelease\nwait 1\nidle 1",
       100250,
       {"0 0 0 clock 100250", "0 0 0 clock 100250", "1 10 20 key a key Left clock 100250 at 3500",
        "0 10 20 clock 101250", "ran out"}},
      // Input left at the end is seen by one more poll; the outputs after it come with it.
      {"timing exact\nidle 1\nmove 1 2\nbreak\nclose\nstate",
       noon,
       {"0 0 0 clock 43200000", "0 1 2 break close clock 43200000 state", "ran out"}},
      // A tick moves the clock at each poll after its first; the next step's clock holds.
      {"timing exact\nclock 10\ntick 3 0.01\nat 1\nmove 1 1\nidle 2",
       10000,
       {"0 0 0 clock 10000", "0 0 0 clock 10010", "0 0 0 clock 10020", "0 1 1 clock 10020 at 1000",
        "0 1 1 clock 10020", "ran out"}},
      // A snap that comes before the leading clock steps is a step of the first poll.
      {"timing exact\nsnap a.png\nclock 5\nidle 1",
       noon,
       {"0 0 0 clock 5000 snap a.png", "ran out"}},
  };
  for (const Case& c : cases) {
    const Played played = play(c.script);
    EXPECT_EQ(played.clockBefore, c.clockBefore) << c.script;
    EXPECT_EQ(played.polls, c.polls) << c.script;
  }
}

// The moment of the next poll is the `at` before the steps of that poll; the polls an idle
// still owes, or a poll whose steps come before the `at`, have none.
TEST(ScriptPlayer, AtTellsWhenTheSessionCameToTheNextPoll) {
  ScriptPlayer player(parseScript("timing exact\nidle 3\nat 2.5\nkey x\nidle 1\nat 4\n"));
  std::vector<std::optional<std::int64_t>> moments;
  for (int i = 0; i < 4; ++i) {
    moments.push_back(player.nextPollAt());
    player.poll();
  }
  moments.push_back(player.nextPollAt());
  const std::vector<std::optional<std::int64_t>> expected{std::nullopt, std::nullopt, std::nullopt,
                                                          2500, 4000};
  EXPECT_EQ(moments, expected);
  EXPECT_TRUE(player.stepsRanOut()) << "an `at` with no steps after it is no poll";
}

// The steps as a reader gives them from the script's text, line by line.
std::unique_ptr<StepSource> reading(const std::string& script) {
  class Text : public ByteSource {
   public:
    explicit Text(std::string text) : text_(std::move(text)) {}
    std::size_t read(std::span<char> buffer) override {
      const std::size_t n = text_.copy(buffer.data(), buffer.size(), at_);
      at_ += n;
      return n;
    }

   private:
    std::string text_;
    std::size_t at_ = 0;
  };
  return std::make_unique<ScriptReader>(std::make_unique<Text>(script));
}

// A line the script is refused at comes with the poll that reaches it, after the outputs before
// it and after the input that poll already took; the polls before it are foreseen as polls. One
// before the first step, which tells the timing, is the player's own refusal.
TEST(ScriptPlayer, ARefusalComesWithThePollThatReachesIt) {
  EXPECT_THROW(ScriptPlayer{reading("# a script\nbogus\n")}, ScriptError);
  const struct {
    std::string script;
    int pollsBefore;
    std::vector<std::string> outputs;
  } cases[] = {
      {"state\nsnap a.png\nbogus\n", 0, {"state", "snap a.png"}},
      {"key a\nbogus\n", pollsPerInputStep, {}},
      {"timing exact\nmove 1 1\nstate\nbogus\n", 1, {}},
      {"timing exact\nidle 3\nat 1\nstate\nbogus\n", 3, {"state"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptPlayer player(reading(c.script));
    for (int i = 0; i < c.pollsBefore; ++i) {
      EXPECT_FALSE(player.stepsRanOut());
      const PlayedPoll& poll = player.poll();
      EXPECT_FALSE(poll.refusal || poll.stepsRanOut) << "poll " << i + 1;
    }
    EXPECT_FALSE(player.stepsRanOut());
    const PlayedPoll& poll = player.poll();
    std::vector<std::string> outputs;
    for (const OutputStep& output : poll.outputs) {
      const auto* snap = std::get_if<step::Snap>(&output);
      outputs.push_back(snap != nullptr ? "snap " + snap->file : "state");
    }
    EXPECT_EQ(outputs, c.outputs);
    EXPECT_FALSE(poll.stepsRanOut);
    const int line = static_cast<int>(std::count(c.script.begin(), c.script.end(), '\n'));
    EXPECT_EQ(poll.refusal, "line " + std::to_string(line) + ": unknown step \"bogus\"");
  }
}

// Steps without end, counting how many were taken from them.
class EndlessSteps : public StepSource {
 public:
  explicit EndlessSteps(Timing timing, int& taken) : timing_(timing), taken_(taken) {}
  Timing timing() override { return timing_; }
  std::optional<Step> next() override {
    ++taken_;
    if (taken_ % 3 == 0) return step::Idle{2};
    return taken_ % 3 == 1 ? Step{step::Move{taken_ % 640, 0}} : Step{step::State{}};
  }

 private:
  Timing timing_;
  int& taken_;
};

// The player reads its steps as the polls come to them, so a script without end plays, and the
// steps it holds are never more than those of the next poll.
TEST(ScriptPlayer, TakesTheStepsAsThePollsComeToThem) {
  for (const Timing timing : {Timing::polls, Timing::exact}) {
    int taken = 0;
    ScriptPlayer player(std::make_unique<EndlessSteps>(timing, taken));
    for (int poll = 0; poll < 30'000; ++poll) {
      ASSERT_FALSE(player.stepsRanOut());
      player.nextPollAt();
      ASSERT_FALSE(player.poll().stepsRanOut);
      // At most three steps a poll, and the next poll's three ahead.
      ASSERT_LE(taken, 3 * (poll + 2)) << "poll " << poll;
    }
    EXPECT_GT(taken, 1000);
  }
}

}  // namespace
