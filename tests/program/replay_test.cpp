/*
 * Plays scripted mouse, keyboard and clock sessions and checks what comes out, first inside the
 * test process and then through the built tool. In process, replay() parses a script into a
 * ReplayBackend and runs a small entry function under runSystem; the entry polls with mouseStatus,
 * and script steps take effect at those polls, so most expectations are counts of polls and what a
 * given poll saw. A few tests call the PNG and JSON helpers directly. The ReplayTool fixture runs
 * the tool as a child process, with a scratch directory holding its input, outputs and pictures,
 * and compares exit status, text and pixels.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "link/session_link.h"
#include "png/png_file.h"
#include "render/block_renderer.h"
#include "replay/json_line.h"
#include "replay/replay_backend.h"
#include "script/script.h"
#include "services/clock.h"
#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/run_system.h"
#include "services/screen.h"
#include "services/stop.h"
#include "support/png_image.h"
#include "support/screen_fixture.h"
#include "support/small_disk.h"

namespace {

namespace fs = std::filesystem;

// What the program saw at one poll.
struct Poll {
  // The buttons arrive as a sum: left counts 1, right 2 and middle 4, so left and middle together
  // read as 5.
  float buttons = 0, x = 0, y = 0;
  float clock = 0;  // read just after the poll
  // Compares the floats exactly, so an expected time has to be rounded to 32 bits in the same way
  // as the clock reading; seconds() does that.
  bool operator==(const Poll&) const = default;
};

// What a replay leaves behind: the status runSystem returned, the text written by `state` steps,
// and the reports and error messages, kept apart so that a test can compare each in full.
struct Replay {
  int status = 0;
  std::string stateLines;
  std::string reports;
};

// Runs entry against the script and returns even if entry loops for ever, because the backend ends
// the run from inside a poll. stateLine is called when a `state` step is carried out, so it can
// report what the entry has done up to then; the default writes an empty object.
Replay replay(
    const std::string& script, const std::function<void()>& entry,
    std::function<std::string()> stateLine = [] { return "{}"; }) {
  std::istringstream in(script);
  // Declared before the backend, which is handed both streams, so that they are destroyed after
  // it.
  std::ostringstream stateOut, reportOut;
  ReplayBackend backend(parseScript(in), std::move(stateLine), stateOut, reportOut);
  const int status = runSystem(backend, entry);
  return {status, stateOut.str(), reportOut.str()};
}

// An entry that polls for ever, recording every poll, until the steps run out.
std::function<void()> recordPolls(std::vector<Poll>& polls) {
  // The vector is captured by reference and must outlive the run. The loop has no exit of its own:
  // it is left when mouseStatus does not return, and since the record is pushed after that call,
  // the poll that ends the run is not counted.
  return [&polls] {
    for (;;) {
      Poll p;
      mouseStatus(p.buttons, p.x, p.y);
      p.clock = clockSeconds();
      polls.push_back(p);
    }
  };
}

// A path of its own for this process: test runs of several build trees may overlap.
fs::path scratchFile(const std::string& name) {
  // The process id keeps parallel runs apart, and the name keeps apart the files of one process.
  return fs::path(testing::TempDir()) / ("replay_" + std::to_string(getpid()) + "_" + name);
}

// Rounds to the 32-bit real the program reads. Near midnight neighbouring floats are 1/128 s
// apart, so 86399.998 becomes 86400, and a reading just before the wrap can equal a full day.
float seconds(double s) {
  return static_cast<float>(s);
}

TEST(ReplayBackend, ClockStartsAtNoonAndMovesOneMillisecondAPoll) {
  std::vector<float> clocks;
  // Five polls return: two for the first idle, then three for the second, the first of which also
  // carries out `clock`. With the reading before any poll that makes six values, and the last is 0
  // because the clock passes midnight.
  const Replay r = replay("idle 2\nclock 86399.998\nidle 3", [&] {
    clocks.push_back(clockSeconds());  // before any poll
    float b, x, y;
    for (;;) {
      mouseStatus(b, x, y);
      clocks.push_back(clockSeconds());
    }
  });
  EXPECT_EQ(r.status, stepsRanOutStatus);
  // The clock moves first, then the poll's steps: `clock` is read back as it was set.
  const std::vector<float> expected{
      43200, seconds(43200.001), seconds(43200.002), seconds(86399.998), seconds(86399.999), 0};
  EXPECT_EQ(clocks, expected);
  EXPECT_EQ(clocks[1], 43200) << "1 ms is below a 32-bit real's step at noon";
}

TEST(ReplayBackend, InputStepsAreFollowedByFiveQuietPolls) {
  std::vector<Poll> polls;
  const Replay r = replay("move 10 20\nmove 30 40\nidle 3\nmove 1 2", recordPolls(polls));
  EXPECT_EQ(r.status, stepsRanOutStatus);
  // 6 polls at (10, 20), 6 at (30, 40) of which the last 3 belong to the idle, 6 at (1, 2);
  // the next poll ends the run.
  ASSERT_EQ(polls.size(), 6u + 6u + 3u + 6u);
  for (std::size_t i = 0; i < polls.size(); ++i) {
    // Indexes 0 to 5 belong to the first move, 6 to 14 to the second move and the idle after it,
    // and 15 to 20 to the last move.
    const float expectedX = i < 6 ? 10 : i < 15 ? 30 : 1;
    EXPECT_EQ(polls[i].x, expectedX) << "poll " << i + 1;
  }
  EXPECT_EQ(polls[14].y, 40);
  EXPECT_EQ(polls[15].y, 2);
}

TEST(ReplayBackend, IdleMakesThisPollAndTheNextNMinusOnePassQuietly) {
  std::vector<Poll> polls;
  replay("idle 1\nidle 4\nmove 5 5", recordPolls(polls));
  ASSERT_EQ(polls.size(), 1u + 4u + 6u);
  // Index 4 is the last of the 1 + 4 idle polls, so the move must not show there yet; it shows at
  // index 5, the very next poll.
  EXPECT_EQ(polls[4].x, 0);
  EXPECT_EQ(polls[5].x, 5);
}

TEST(ReplayBackend, WaitClockStateAndSnapAreCarriedOutAtOnce) {
  std::vector<Poll> polls;
  const fs::path snap = scratchFile("at_once.png");
  // The first poll takes everything up to the move: 100 + 1.5 gives 101.5. Five quiet polls add 5
  // ms, and the seventh poll adds 1 ms before it takes the snap, the wait of 2 s, the state and
  // the idle, which gives 103.506.
  const Replay r = replay(
      "clock 100\nwait 1.5\nstate\nmove 1 1\nsnap " + snap.string() + "\nwait 2\nstate\nidle 1",
      recordPolls(polls), [&] { return "polls seen: " + std::to_string(polls.size()); });
  ASSERT_EQ(polls.size(), 7u);
  EXPECT_EQ(polls[0], (Poll{0, 1, 1, seconds(101.5)}));
  EXPECT_EQ(polls[5].clock, seconds(101.505));
  EXPECT_EQ(polls[6].clock, seconds(103.506));
  // A state line is made inside mouseStatus, before that poll is pushed, so the first sees 0 polls
  // and the one at the seventh poll sees 6.
  EXPECT_EQ(r.stateLines, "polls seen: 0\npolls seen: 6\n");
  EXPECT_TRUE(fs::exists(snap));
  fs::remove(snap);
}

TEST(ReplayBackend, WaitWrapsAtMidnight) {
  std::vector<Poll> polls;
  replay("clock 86399\nwait 2.5\nidle 1", recordPolls(polls));
  ASSERT_EQ(polls.size(), 1u);
  // 86399 + 2.5 is 86401.5, and taking off the 86400 seconds of a day leaves 1.5.
  EXPECT_EQ(polls[0].clock, seconds(1.5));
}

TEST(ReplayBackend, HowTheRunEnds) {
  std::vector<Poll> polls;
  // With no steps at all the very first poll ends the run, so nothing is recorded.
  EXPECT_EQ(replay("", recordPolls(polls)).status, stepsRanOutStatus);
  EXPECT_TRUE(polls.empty());
  // The program's own status, steps left or not.
  EXPECT_EQ(replay("idle 100", [] {}).status, 0);
  EXPECT_EQ(replay("idle 100", [] { endProgram(7); }).status, 7);
}

TEST(ReplayBackend, ButtonsAddUpUntilRelease) {
  std::vector<Poll> polls;
  replay("press left\npress right\nrelease\npress left+middle\nidle 1", recordPolls(polls));
  ASSERT_EQ(polls.size(), 25u);
  // One entry for each group of six polls. The closing idle is poll 25, index 24, and 24 / 6 = 4
  // picks the last entry, which repeats 5 because the buttons stay down.
  const float expected[] = {1, 3, 0, 5, 5};
  for (std::size_t i = 0; i < polls.size(); ++i)
    EXPECT_EQ(polls[i].buttons, expected[i / 6]) << "poll " << i + 1;
}

TEST(ReplayBackend, ReleaseOfNamedButtonsKeepsTheOthersDown) {
  std::vector<Poll> polls;
  replay("press left+right+middle\nrelease right\nrelease left+middle\nidle 1", recordPolls(polls));
  ASSERT_EQ(polls.size(), 19u);
  EXPECT_EQ(polls[0].buttons, 7);
  // Taking right (2) out of 7 leaves left and middle, 1 + 4 = 5.
  EXPECT_EQ(polls[6].buttons, 5);
  EXPECT_EQ(polls[12].buttons, 0);
}

// Exact timing: what the steps before an `idle` give is what its first poll sees, and the
// clock stands where `clock` put it.
TEST(ReplayBackend, ExactTimingAppliesInputAtTheNextPollWithNoQuietPolls) {
  std::vector<Poll> polls;
  const Replay r = replay(
      "timing exact\nclock 100.25\nidle 2\nmove 10 20\npress left\nidle 1\nat 3.5\n"
      "release\nmove 30 40\nclock 101.5\nidle 3\nmove 1 2",
      recordPolls(polls));
  EXPECT_EQ(r.status, stepsRanOutStatus);
  // Two polls for the first idle, one for the second, three for the third, and one more for the
  // move that no idle follows. The `at` step adds no poll and leaves the clock alone: the time
  // stays at 100.25 until `clock` sets 101.5.
  const std::vector<Poll> expected{
      {0, 0, 0, seconds(100.25)},  {0, 0, 0, seconds(100.25)},  {1, 10, 20, seconds(100.25)},
      {0, 30, 40, seconds(101.5)}, {0, 30, 40, seconds(101.5)}, {0, 30, 40, seconds(101.5)},
      {0, 1, 2, seconds(101.5)},
  };
  EXPECT_EQ(polls, expected) << "input left at the end is seen by one more poll";
}

TEST(ReplayBackend, TickMovesTheClockAtEachPollAfterTheFirst) {
  std::vector<Poll> polls;
  replay("timing exact\nclock 10\ntick 3 0.01\nmove 1 1\nidle 1", recordPolls(polls));
  ASSERT_EQ(polls.size(), 4u);
  // The three ticks cover the first three polls with only two advances between them, so the idle
  // that follows still reads 10.02.
  const float expected[] = {10, seconds(10.01), seconds(10.02), seconds(10.02)};
  for (std::size_t i = 0; i < polls.size(); ++i) EXPECT_EQ(polls[i].clock, expected[i]) << i;
}

TEST(ReplayBackend, ExactTimingStartsWithTheClockOfTheLeadingClockSteps) {
  float before = 0;
  replay("timing exact\nclock 7.5\nidle 1", [&] {
    // Read before any poll: in exact timing the clock steps that open the script have already been
    // applied when the entry starts.
    before = clockSeconds();
    float b, x, y;
    for (;;) mouseStatus(b, x, y);
  });
  EXPECT_EQ(before, 7.5f);
  replay("clock 7.5\nidle 1", [&] { before = clockSeconds(); });
  EXPECT_EQ(before, 43200) << "by polls, every step waits for a poll";
}

TEST(ReplayBackend, CloseEndsTheProgramAtItsNextStepWithStatusZero) {
  int polls = 0;
  const Replay r = replay("timing exact\nidle 3\nclose\nidle 100", [&] {
    float b, x, y;
    for (;;) {
      mouseStatus(b, x, y);
      ++polls;
    }
  });
  EXPECT_EQ(r.status, 0);
  // Three idle polls and the poll that meets `close` all return and are counted; the fifth call
  // does not return, and the remaining idle steps are never played.
  EXPECT_EQ(polls, 4);
}

TEST(ReplayBackend, KeysWaitInTheBufferUntilRead) {
  std::vector<std::string> keys;
  // The blank after b is part of the `type` step and becomes a key of its own. Four keys at six
  // polls each and the idle make the 25 polls below, so the script does not run out before the
  // keys are read.
  const Replay r = replay("key a\nkey Left\ntype b \nidle 1", [&] {
    float b, x, y;
    for (int i = 0; i < 25; ++i) mouseStatus(b, x, y);
    for (int i = 0; i < 5; ++i) keys.push_back(readKey());
  });
  EXPECT_EQ(r.status, 0);
  // A key such as Left reads as two characters, a NUL and a code letter. The braces build the
  // string from single characters, as a literal would end at the NUL. The fifth read finds the
  // buffer empty and gives an empty string.
  const std::vector<std::string> expected{"a", std::string{'\0', 'K'}, "b", " ", ""};
  EXPECT_EQ(keys, expected);
}

// The program as it would be when a break or a failure stops it: text on the screen.
void onTextScreen(const std::function<void()>& code) {
  setScreenMode();
  setTextGrid(80, 60);
  code();
}

TEST(ReplayBackend, BreakGivesTheStopReportAndEndsAfterOneMoreKey) {
  std::vector<Poll> polls;
  const Replay r =
      replay("key a\nbreak\nstate\nkey x\nidle 1000", [&] { onTextScreen(recordPolls(polls)); });
  EXPECT_EQ(r.status, breakExitStatus);
  EXPECT_EQ(r.reports, "*Break*\nHit any key to return to system\n");
  EXPECT_EQ(polls.size(), 6u) << "the break is acted on right after its poll";
  // The key typed before the break went with the keyboard buffer: the prompt waited for x.
  EXPECT_EQ(r.stateLines, "{}\n");

  // With no key after the break the prompt goes on waiting until the steps run out. The report is
  // the same, but the status is that of an exhausted script.
  const Replay noKey = replay("break", [&] { onTextScreen(recordPolls(polls)); });
  EXPECT_EQ(noKey.status, stepsRanOutStatus);
  EXPECT_EQ(noKey.reports, "*Break*\nHit any key to return to system\n");
}

TEST(ReplayBackend, FailureReport) {
  // The `key x` step answers the prompt, so the run ends with the failure's own status and not
  // with the one for steps that ran out.
  const Replay r = replay("key x", [] { onTextScreen([] { stopWithFailure("Overflow"); }); });
  EXPECT_EQ(r.status, failureExitStatus);
  EXPECT_EQ(r.reports, "\nOverflow\n\nHit any key to return to system\n");
}

// Copies the pixels out of the shared screen, so that a later change to the screen cannot alter
// what a test compares.
std::vector<std::uint8_t> screenPixels() {
  return {screen.pixels.begin(), screen.pixels.end()};
}

TEST(PngFile, EightBitLevels) {
  // The expected values equal the six bits moved up by two, with the top two bits repeated below:
  // 16 gives 64 + 1 = 65 and 42 gives 168 + 2 = 170. Scaling by 255/63 and rounding would differ,
  // with 61 for 15.
  const std::pair<int, int> levels[] = {{0, 0}, {1, 4}, {15, 60}, {16, 65}, {42, 170}, {63, 255}};
  for (const auto& [six, eight] : levels)
    EXPECT_EQ(eightBitLevel(static_cast<std::uint8_t>(six)), eight) << six;
}

TEST(PngFile, SnapWritesTheScreenAsIndexedPng) {
  const fs::path path = scratchFile("snap.png");
  std::vector<std::uint8_t> drawn;
  Palette palette{};
  const Replay r = replay("snap " + path.string() + "\nidle 1", [&] {
    // 640 * 7 is a multiple of 16, so without the row term all rows would be alike; with it
    // neighbouring rows differ by one, and a picture with shifted rows would not match.
    for (std::size_t i = 0; i < screen.pixels.size(); ++i)
      screen.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / screenWidth) % 16);
    // Packs three levels, with i * 3 + 1 in the lowest byte, 4 * i in the next and 63 - i in the
    // third. For i = 15 they are 46, 60 and 48, and they stay below 64 for all sixteen entries.
    for (int i = 0; i < 16; ++i) setPaletteEntry(i, 65536 * (63 - i) + 256 * (4 * i) + (i * 3 + 1));
    // Kept before the poll, as the snap is taken inside mouseStatus and the checks run after the
    // replay has ended.
    drawn = screenPixels();
    palette = screen.palette;
    float b, x, y;
    mouseStatus(b, x, y);
  });
  EXPECT_EQ(r.status, 0);
  const std::optional<PngImage> image = readPng(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 640u);
  EXPECT_EQ(image->height, 480u);
  EXPECT_EQ(image->bitDepth, 8);
  EXPECT_EQ(image->colourType, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(image->palette.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(palette[i],
              (PaletteEntry{std::uint8_t(i * 3 + 1), std::uint8_t(4 * i), std::uint8_t(63 - i)}));
    EXPECT_EQ(image->palette[i].red, eightBitLevel(palette[i].red)) << i;
    EXPECT_EQ(image->palette[i].green, eightBitLevel(palette[i].green)) << i;
    EXPECT_EQ(image->palette[i].blue, eightBitLevel(palette[i].blue)) << i;
  }
  EXPECT_TRUE(image->pixels == drawn);
  fs::remove(path);
}

TEST(PngFile, SnapThatCannotBeWrittenEndsTheRun) {
  // The entry never stops by itself and the idle is long, so an early end with this status can
  // only come from the failed snap.
  const Replay r = replay("snap /nonexistent-directory/x.png\nidle 1000", [] {
    float b, x, y;
    for (;;) mouseStatus(b, x, y);
  });
  EXPECT_EQ(r.status, outputFailedStatus);
  EXPECT_EQ(r.reports, "cannot write /nonexistent-directory/x.png: No such file or directory\n");
}

struct NumberText {
  double value;
  bool single;  // written as a 32-bit real
  std::string text;
};

TEST(StateLine, NumbersReadBackExactly) {
  const double inf = std::numeric_limits<double>::infinity();
  // Each text is the shortest that reads back to the same value at its own width: a third needs 16
  // digits as a double but 8 as a float. Infinities and NaN have no JSON number and become null.
  const NumberText cases[] = {
      {0.32, true, "0.32"},
      {0.1, false, "0.1"},
      {1.0 / 3, false, "0.3333333333333333"},
      {1.0 / 3, true, "0.33333334"},
      {50, true, "50"},
      {-2, false, "-2"},
      {-0.0, false, "-0"},
      {1e-45, true, "1e-45"},
      {3.4028234663852886e38, true, "3.4028235e+38"},
      {0.004166666666666667, false, "0.004166666666666667"},
      {inf, false, "null"},
      {-inf, true, "null"},
      {std::nan(""), false, "null"},
      {std::nan(""), true, "null"},
  };
  for (const NumberText& c : cases) {
    const std::string text =
        c.single ? jsonNumber(static_cast<float>(c.value)) : jsonNumber(c.value);
    EXPECT_EQ(text, c.text) << c.value << (c.single ? " as float" : " as double");
  }
}

TEST(StateLine, StringsAreEscaped) {
  EXPECT_EQ(jsonString("PSET "), "\"PSET \"");
  EXPECT_EQ(jsonString("a\"b\\c/"), "\"a\\\"b\\\\c/\"");
  EXPECT_EQ(jsonString(std::string{'\0', '\x1f', '\x7f', '\xe9', '\n'}),
            "\"\\u0000\\u001f\\u007f\\u00e9\\u000a\"");
}

TEST(StateLine, FieldsInOrder) {
  JsonLine line;
  EXPECT_EQ(line.str(), "{}");
  line.field("drawMode", std::string_view("XOR"));
  line.field("iterationLimit", 50.0f);
  // Blanks at the end of a text are kept and an empty text still takes its place in the list, so
  // positions in the list stay fixed.
  line.field("fields", std::vector<std::string>{"-2        ", ""});
  EXPECT_EQ(line.str(), R"({"drawMode":"XOR","iterationLimit":50,"fields":["-2        ",""]})");
}

// Ten JSON strings of 10 characters without escapes, closing the list and the line.
bool areTenFieldTexts(std::string_view list) {
  for (int i = 0; i < 10; ++i) {
    // Twelve characters are the ten of the text and its two quotes. substr gives fewer at the end
    // of the input, so the size is tested first, before front() and back() could touch an empty
    // view.
    const std::string_view text = list.substr(0, 12);
    if (text.size() < 12 || text.front() != '"' || text.back() != '"' ||
        text.substr(1, 10).find_first_of("\"\\") != std::string_view::npos)
      return false;
    list.remove_prefix(12);
    if (i < 9 && !list.starts_with(",")) return false;
    // A comma follows the first nine texts only. After the tenth the rest must be exactly the
    // closing of the list and the line, so an eleventh text or a second line is refused.
    if (i < 9) list.remove_prefix(1);
  }
  return list == "]}\n";
}

// The tool as a process, in a directory of its own.
class ReplayTool : public testing::Test {
 protected:
  struct Run {
    // The exit status, or -1 if the process did not exit normally, for example when a signal ended
    // it.
    int status;
    std::string out, err;
  };

  // Clears the directory first, since a process id can come round again and an earlier run may
  // have left files under the same name.
  void SetUp() override {
    dir_ = scratchFile(testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path file(const std::string& name) const { return dir_ / name; }

  fs::path write(const std::string& name, const std::string& text) const {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before its path goes to the tool.
    std::ofstream(file(name), std::ios::binary) << text;
    return file(name);
  }

  std::string read(const std::string& name) const { return readFile(file(name)); }
  static std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Runs the tool with these arguments and this standard input.
  Run run(const std::string& arguments, const std::string& input = "") const {
    write("stdin", input);
    const std::string command = std::string(REPLAY_TOOL) + " " + arguments + " <" +
                                file("stdin").string() + " >" + file("stdout").string() + " 2>" +
                                file("stderr").string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("stdout"), read("stderr")};
  }

  fs::path dir_;
};

// The script is read as it runs: a line far down is refused when the run comes to it, after
// what the steps before it wrote, and nothing is written after the refusal, --out neither.
TEST_F(ReplayTool, ABadLineIsRefusedWhenTheRunComesToIt) {
  std::string text = "# drag\r\nstate\r\n";
  for (int i = 0; i < 100'000; ++i) text += "idle 1\r\n";
  text += "snap " + file("first.png").string() + "\r\npress lft\r\nstate\r\n";
  const fs::path script = write("bad.txt", text);
  const Run r = run(script.string() + " --out " + file("out.png").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            script.string() + ": line 100004: unknown button \"lft\" (left, right or middle)\n");
  // One line of output: the state before the bad line was written and the one after it was not.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  EXPECT_TRUE(fs::exists(file("first.png")));
  EXPECT_FALSE(fs::exists(file("out.png")));
}

// The refused command lines are in command_line_test. What is no script file is refused before
// anything runs, with the reason.
TEST_F(ReplayTool, UnreadableScript) {
  const std::string missing = file("missing.txt").string();
  const struct {
    std::string path, refusal;
  } cases[] = {
      {missing, "cannot read " + missing + ": No such file or directory"},
      {dir_.string(), "cannot read " + dir_.string() + ": Is a directory"},
      {"/dev/zero", "cannot read /dev/zero: not a file or a pipe"},
  };
  for (const auto& c : cases) {
    const Run r = run(c.path + " --out " + file("out.png").string());
    EXPECT_EQ(r.status, 2) << c.path;
    EXPECT_EQ(r.err, c.refusal + "\n");
    EXPECT_EQ(r.out, "") << c.path;
    EXPECT_FALSE(fs::exists(file("out.png"))) << c.path;
  }
}

// --link prints the link that plays the script, its bytes as they are in the file, from the
// page ./run.sh --web serves or the site given; the script on standard input too.
TEST_F(ReplayTool, LinkPrintsTheLinkOfTheScript) {
  const std::string dialog = readFile(fs::path(SOURCE_ROOT) / "docs/dialog.replay");
  const std::string script = write("session.replay", dialog).string();
  const struct {
    std::string arguments, input, site;
  } cases[] = {
      {"--link " + script, "", "http://127.0.0.1:8640/"},
      {script + " --link --site=https://example.org/mandelbrot/", "",
       "https://example.org/mandelbrot/"},
      {"--link -", dialog, "http://127.0.0.1:8640/"},
  };
  for (const auto& c : cases) {
    const Run r = run(c.arguments, c.input);
    EXPECT_EQ(r.status, 0) << c.arguments << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.arguments;
    ASSERT_TRUE(r.out.starts_with(c.site + "#play=")) << r.out;
    ASSERT_TRUE(r.out.ends_with("\n")) << r.out;
    // The first newline must also be the last character, so exactly one line is printed; the
    // newline is then cut off before the link is decoded.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    EXPECT_EQ(recordingOfLink(r.out.substr(0, r.out.size() - 1)), dialog) << c.arguments;
  }
}

// A script is read whole for its link, and refused as a run refuses it, with nothing printed.
TEST_F(ReplayTool, LinkRefusesWhatIsNoScript) {
  const std::string missing = file("missing.txt").string();
  const std::string bad = write("bad.replay", "idle 3\nkey Esc\nzoom 2\n").string();
  const struct {
    std::string arguments, input, refusal;
  } cases[] = {
      {missing, "", "cannot read " + missing + ": No such file or directory"},
      {dir_.string(), "", "cannot read " + dir_.string() + ": Is a directory"},
      {bad, "", bad + ": line 3: unknown step \"zoom\""},
      {"-", "idle 3\npress lft\n",
       "standard input: line 2: unknown button \"lft\" (left, right or middle)"},
  };
  for (const auto& c : cases) {
    const Run r = run("--link " + c.arguments, c.input);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_EQ(r.err, c.refusal + "\n");
    EXPECT_EQ(r.out, "") << c.arguments;
  }
}

// A script on a pipe runs as its lines come: the state line of the first step is out while the
// pipe is still open, and a refusal later on names the line of standard input.
TEST_F(ReplayTool, AScriptOnAPipeRunsAsItsLinesCome) {
  // Each pair holds the reading end at 0 and the writing end at 1.
  int input[2], output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    const int err = open(file("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, STDERR_FILENO);
    // The child must also drop its copy of the writing end of its own input, or it would never see
    // the end of the script.
    for (const int fd : {input[0], input[1], output[0], output[1], err}) close(fd);
    execl(REPLAY_TOOL, REPLAY_TOOL, "-", static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit leaves the forked copy of the test program at once,
    // without running its exit handlers or flushing its buffers.
    _exit(127);
  }
  close(input[0]);
  // Without this the parent would hold the output pipe open itself, and a child that died early
  // would not show up as the end of the data.
  close(output[1]);
  // The global names are spelled out because the fixture's own write and read hide the system
  // calls.
  ASSERT_EQ(::write(input[1], "state\n", 6), 6);
  std::string out;
  pollfd readable{output[0], POLLIN, 0};
  // Reads byte by byte up to the first newline, so that nothing waits for the tool to end; the 10
  // s limit applies to each byte.
  for (char c = 0; c != '\n' && poll(&readable, 1, 10'000) == 1;) {
    if (::read(output[0], &c, 1) != 1) break;
    out += c;
  }
  EXPECT_TRUE(out.starts_with("{\"drawMode\"") && out.ends_with("}\n"))
      << "no state line within 10 s while the pipe stayed open: \"" << out << "\"";
  ASSERT_EQ(::write(input[1], "idle 2\nzoom\n", 12), 12);
  close(input[1]);
  int status = 0;
  // The reading end of the output is closed only after the child has ended, so a late write by the
  // child does not meet a broken pipe.
  waitpid(child, &status, 0);
  close(output[0]);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  EXPECT_EQ(read("stderr"), "standard input: line 3: unknown step \"zoom\"\n");
}

TEST_F(ReplayTool, ScriptFromStandardInputWritesStateLines) {
  const Run r = run("-", "state\n");
  EXPECT_EQ(r.status, stepsRanOutStatus);
  EXPECT_EQ(r.err, "");
  // The first poll is the render's first; the program has set itself up by then.
  const std::string expectedStart =
      R"({"drawMode":"PSET","cancelFlag":0,"colourFactor":0.32,"iterationLimit":50,)"
      R"("escapeRadius":2,"abortFlag":0,"planeXMax":0.5,"planeXMin":-2,"planeYMax":1,)"
      R"("planeYMin":-1,"screenX1":0,"screenY1":0,"screenX2":600,"screenY2":460,)";
  EXPECT_TRUE(r.out.starts_with(expectedStart)) << r.out;
  // Then the scales, the render cursor and the ten field texts of 10 characters each.
  const std::string cursor = R"(,"cursorX":0,"cursorY":0,"fields":[)";
  // The scales before the cursor are not compared; the search skips them and leaves fields at the
  // start of the cursor part.
  const std::size_t fields = r.out.find(cursor);
  ASSERT_NE(fields, std::string::npos) << r.out;
  EXPECT_TRUE(areTenFieldTexts(r.out.substr(fields + cursor.size()))) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
}

TEST_F(ReplayTool, StateShowsTheExactParametersOfAZoom) {
  const std::string zoom = R"(idle 100000
press left
release
move 100 50
press left
move 400 300
release
move 300 188
press left
release
move 200 372
press left
release
idle 1
state
)";
  const Run r = run("-", zoom);
  EXPECT_EQ(r.status, stepsRanOutStatus) << r.err;
  // The corners (100, 50) and (400, 300) are mapped on a 600 by 460 picture. One pixel is 2.5 /
  // 600 across, so x = 100 gives -2 + 0.41667 = -1.58333 and x = 400 gives -0.33333. The smallest
  // y lies at the top: 50 gives -1 + 50 / 230 = -0.78261 and 300 gives 0.30435.
  const std::string window = R"("planeXMax":-0.33333333333333326,"planeXMin":-1.5833333333333333,)"
                             R"("planeYMax":0.30434782608695654,"planeYMin":-0.782608695652174,)";
  EXPECT_NE(r.out.find(window), std::string::npos) << r.out;
  // The same numbers as ten-character texts: a blank stands for a plus sign, the zero before the
  // point is dropped, and short texts are filled up with blanks.
  const std::string fields =
      R"("fields":[" 2        "," 50       ","-1.5833333","-.33333333","-.7826087 ",)"
      R"(" .30434783"," 0        "," 600      "," 0        "," 460      "]})";
  EXPECT_NE(r.out.find(fields), std::string::npos) << r.out;
}

TEST_F(ReplayTool, BreakKeyReportsOnStandardErrorAndStillWritesOut) {
  // The key after the break answers the prompt, so the run ends with the break's status.
  const Run r = run("- --out " + file("out.png").string(), "break\nkey Enter\n");
  EXPECT_EQ(r.status, breakExitStatus);
  EXPECT_EQ(r.err, "*Break*\nHit any key to return to system\n");
  EXPECT_TRUE(readPng(file("out.png")));
}

TEST_F(ReplayTool, OutThatCannotBeWritten) {
  const Run r = run("- --out " + file("no/such/dir.png").string(), "idle 1\n");
  EXPECT_EQ(r.status, outputFailedStatus);
  EXPECT_EQ(r.err,
            "cannot write " + file("no/such/dir.png").string() + ": No such file or directory\n");
}

// On a disk with its last 4 KiB free the first picture (17 KiB) cannot be written: the run
// ends with status 4 and the system's reason, and leaves no file, not even a part of one.
TEST_F(ReplayTool, AFullDiskLeavesNoPicture) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.refusal();
  const std::string picture = (disk.path() / "picture.png").string();
  const struct {
    const char* what;
    std::string arguments, steps;
  } cases[] = {
      {"snap", "-", "idle 100000\nsnap " + picture + "\nidle 1\n"},
      {"--out", "- --out " + picture, "idle 100000\n"},
  };
  for (const auto& c : cases) {
    disk.fillLeaving(4096);
    const Run r = run(c.arguments, c.steps);
    EXPECT_EQ(r.status, outputFailedStatus) << c.what;
    EXPECT_EQ(r.err, "cannot write " + picture + ": No space left on device\n") << c.what;
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(disk.files().empty()) << c.what << ": " << disk.files().front();
    disk.free();
  }
}

TEST_F(ReplayTool, IdleWritesTheDefaultPictureWithEitherEngine) {
  // The expected pixels are rendered in this process, so the picture is compared with the
  // renderer's own result and not with a stored file.
  TestBackend b;
  std::vector<std::uint8_t> expected;
  onFreshScreen(b, [&] {
    RenderCursor cursor;
    renderView(cursor, 16);
    expected = screenPixels();
  });
  for (const std::string engine : {"", " --engine=fast", " --engine=reference"}) {
    const Run r = run("- --out " + file("out.png").string() + engine, "idle 100000\n");
    EXPECT_EQ(r.status, stepsRanOutStatus) << engine;
    const std::optional<PngImage> image = readPng(file("out.png"));
    ASSERT_TRUE(image) << engine;
    EXPECT_TRUE(image->pixels == expected) << engine;
    const auto at = [&](int x, int y) { return image->pixels[y * screenWidth + x]; };
    EXPECT_EQ(at(0, 0), 0);       // c = (-2, -1) escapes at once
    // -2 + 480 * 2.5 / 600 and -1 + 230 * 2 / 460 are both 0, a point that never escapes.
    EXPECT_EQ(at(480, 230), 15);  // c = 0
    for (int y = 470; y < screenHeight; ++y)
      for (int x = 0; x < screenWidth; ++x) ASSERT_EQ(at(x, y), 0) << "below the picture";
  }
}

// The README's example: the render and the colour cycling pass, a click stops the cycling and
// brings the palette back, Esc ends the program; the picture is written in its own colours.
TEST_F(ReplayTool, TheExampleEndsWellWithThePictureInItsOwnColours) {
  const Run r =
      run("- --out " + file("picture.png").string(), "idle 100000\npress left\nrelease\nkey Esc\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // Compares the files byte for byte, so a change in how the PNG is encoded needs a new
  // docs/picture.png even if the pixels stay the same.
  EXPECT_EQ(read("picture.png"), readFile(fs::path(SOURCE_ROOT) / "docs/picture.png"));
}

// A script's time is its polls: the pace changes nothing of a replay.
TEST_F(ReplayTool, ThePaceIsTakenAndChangesNothing) {
  const std::string script = "idle 3000\nkey k\nidle 50\nsnap " + file("a.png").string() +
                             "\nstate\nidle 100000\npress left\nrelease\nkey Esc\n";
  const Run full = run("- --out " + file("full.png").string(), script);
  // Saved now because the script names a.png itself, and the paced runs below write over it.
  const std::string interrupted = read("a.png");
  for (const std::string pace : {" --pace=full", " --pace=period"}) {
    const Run paced = run("- --out " + file("paced.png").string() + pace, script);
    EXPECT_EQ(paced.status, full.status) << pace;
    EXPECT_EQ(paced.out, full.out) << pace;
    EXPECT_EQ(read("a.png"), interrupted) << pace;
    EXPECT_EQ(read("paced.png"), read("full.png")) << pace;
  }
}

}  // namespace
