// Recordings: the text written for each kind of poll, the file that is never written over, and
// sessions of the whole program recorded and replayed, the same screen at every poll.
#include "script/recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "script/script.h"
#include "services/keyboard.h"
#include "services/screen.h"
#include "state/view_parameters.h"
#include "support/observed_run.h"
#include "support/replay_steps.h"

namespace {

namespace fs = std::filesystem;

fs::path scratchFile(const std::string& name) {
  return fs::path(testing::TempDir()) / ("recording_" + std::to_string(getpid()) + "_" + name);
}

std::string contents(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines after the two header comments.
std::string steps(const std::string& recording) {
  std::size_t start = 0;
  for (int line = 0; line < 2; ++line) start = recording.find('\n', start) + 1;
  return recording.substr(start);
}

int freshFile(const fs::path& path) {
  fs::remove(path);
  return createRecordingFile(path);
}

// A writer into a fresh file whose session time is what the test sets.
struct Written {
  fs::path path = scratchFile("written.replay");
  std::int64_t now = 0;
  RecordingWriter writer{freshFile(path), "9.9", 0, [this] { return now; }};
  MouseReading mouse;

  ~Written() { fs::remove(path); }
  void poll(int buttons, int x, int y, std::vector<std::string> keys = {}) {
    mouse = {buttons, x, y};
    writer.polled({mouse, std::move(keys)});
  }
  // Polls with nothing new.
  void polls(int count) {
    for (int i = 0; i < count; ++i) writer.polled({mouse, {}});
  }
  std::string text() const { return steps(contents(path)); }
};

TEST(Recording, HeaderNamesTheVersionAndTheDateThenExactTiming) {
  Written w;
  const std::string text = contents(w.path);
  EXPECT_TRUE(text.starts_with("# mandelbrot 9.9, a session recorded 19")) << text;
  EXPECT_TRUE(
      text.ends_with("\n# Replay it with mandelbrot-replay FILE, or play it with "
                     "mandelbrot --play FILE.\ntiming exact\n"))
      << text;
}

TEST(Recording, EachPollWithNewsGetsItsTimeAndStepsAndQuietPollsAreOneIdle) {
  Written w;
  w.polls(3);
  w.now = 1250;
  w.poll(0, 10, 20);
  w.polls(2);
  w.now = 2000;
  w.poll(1, 10, 20, {"a", keyText::left});
  w.poll(3, 11, 20);
  w.poll(2, 11, 20);
  w.poll(0, 11, 20, {" "});
  w.writer.waiting();
  EXPECT_EQ(w.text(),
            "timing exact\n"
            "idle 3\n"
            "at 1.25\nmove 10 20\nidle 3\n"
            "at 2\npress left\nkey a\nkey Left\nidle 1\n"
            "at 2\nmove 11 20\npress right\nidle 1\n"
            "at 2\nrelease left\nidle 1\n"
            "at 2\nrelease\nkey Space\nidle 1\n");
}

// The page keeps its recording in memory: at every moment it holds what the file holds, the
// open run's line rewritten in place.
TEST(Recording, ARecordingInMemoryHoldsWhatTheFileHolds) {
  Written w;
  MemoryRecording memory;
  RecordingWriter inMemory{memory, "9.9", 0, [&w] { return w.now; }};
  const auto both = [&](const PollRecord& poll) {
    w.writer.polled(poll);
    inMemory.polled(poll);
  };
  const auto compare = [&](const char* when) {
    w.writer.waiting();
    inMemory.waiting();
    EXPECT_EQ(memory.text(), contents(w.path)) << when;
  };
  compare("the header");
  for (int i = 0; i < 12; ++i) both({});
  compare("a run of quiet polls");
  w.now = 1500;
  both({{1, 5, 6}, {"x"}});
  both({{1, 5, 6}, {}});
  compare("news, then a run again");
  w.writer.clockRead(43'200'000);
  inMemory.clockRead(43'200'000);
  both({{0, 5, 6}, {}, true, false});
  compare("the clock and a break");
}

TEST(Recording, BreakAndCloseAreStepsOfTheirPoll) {
  Written w;
  w.writer.polled({{}, {}, true, false});
  w.polls(4);
  w.writer.polled({{}, {}, false, true});
  w.writer.waiting();
  EXPECT_EQ(w.text(), "timing exact\nat 0\nbreak\nidle 5\nat 0\nclose\nidle 1\n");
}

// The clock is written where the program read a new value, at the poll it read it after.
TEST(Recording, TheClockIsWrittenOnlyWhereANewValueIsRead) {
  Written w;
  w.writer.clockRead(43'200'000);  // before the first poll: the clock the program starts with
  w.polls(5);
  w.writer.clockRead(43'200'530);
  w.writer.clockRead(43'200'530);
  w.polls(2);
  w.poll(0, 1, 1);
  w.writer.clockRead(43'201'005);
  w.polls(1);
  w.writer.clockRead(43'201'005);
  w.writer.waiting();
  EXPECT_EQ(w.text(),
            "timing exact\nclock 43200\nidle 4\nclock 43200.53\nidle 3\n"
            "at 0\nmove 1 1\nclock 43201.005\nidle 2\n");
}

// A player paces a blinking cursor by the times of the polls that bring only the clock.
TEST(Recording, APollWithOnlyANewClockGetsItsTimeNowAndThen) {
  Written w;
  w.polls(2);
  w.now = RecordingWriter::clockAtMilliseconds - 1;
  w.writer.clockRead(1000);
  w.polls(2);
  w.now = RecordingWriter::clockAtMilliseconds;
  w.writer.clockRead(1011);  // not a steady move from 1 s: 11 ms over 2 polls
  w.writer.waiting();
  EXPECT_EQ(w.text(), "timing exact\nidle 1\nclock 1\nidle 2\nat 0.1\nclock 1.011\nidle 1\n");
}

// A clock read at poll after poll, a hundredth on at each, is one line however long it lasts.
TEST(Recording, AClockMovingSteadilyIsOneTick) {
  Written w;
  w.poll(0, 1, 1);
  w.writer.clockRead(1000);
  for (int i = 1; i <= 300; ++i) {
    w.polls(1);
    w.writer.clockRead(1000 + 10 * i);
  }
  w.polls(1);  // not read
  w.polls(1);
  w.writer.clockRead(4025);
  w.writer.waiting();
  EXPECT_EQ(w.text(),
            "timing exact\nat 0\nmove 1 1\nclock 1\ntick 302 0.01\nclock 4.025\nidle 1\n");
}

// While polls pass with nothing new the last line grows in place: the file is a whole script
// whenever the program waits, and at most a moment behind while it is busy.
TEST(Recording, TheLastIdleGrowsInPlace) {
  Written w;
  w.poll(0, 5, 5);
  w.polls(9);
  EXPECT_EQ(w.text(), "timing exact\nat 0\nmove 5 5\nidle 1\n") << "no time has passed";
  w.writer.waiting();
  EXPECT_EQ(w.text(), "timing exact\nat 0\nmove 5 5\nidle 10\n");
  w.polls(90);
  w.now = RecordingWriter::busyWriteMilliseconds;
  w.polls(28);
  EXPECT_EQ(w.text(), "timing exact\nat 0\nmove 5 5\nidle 128\n")
      << "the time is looked at every 64 polls";
  w.poll(0, 6, 5);
  w.writer.clockRead(5000);
  EXPECT_EQ(w.text(),
            "timing exact\nat 0\nmove 5 5\nidle 128\nat 0.02\nmove 6 5\nclock 5\nidle 1\n");
}

TEST(Recording, NeverWritesOverAFile) {
  const fs::path path = scratchFile("exists.replay");
  std::ofstream(path) << "kept\n";
  try {
    createRecordingFile(path);
    ADD_FAILURE() << "an existing file was taken";
  } catch (const RecordingError& error) {
    EXPECT_EQ(error.what(),
              path.string() + " exists already; a recording never writes over a file");
  }
  EXPECT_EQ(contents(path), "kept\n");
  fs::remove(path);
  try {
    createRecordingFile("/nonexistent-folder/session.replay");
    ADD_FAILURE() << "a file in a missing folder";
  } catch (const RecordingError& error) {
    EXPECT_STREQ(error.what(),
                 "cannot create /nonexistent-folder/session.replay: No such file or directory");
  }
}

// --- Whole sessions, recorded from a replay and replayed from the recording.

// The first picture; a zoom through the dialog in XOR at 500 iterations, its cursor blinking,
// answered "N" at the warning; that render interrupted by a click, the About box, and the
// render resumed and finished; the colours stopped.
const std::string session = [] {
  using namespace steps;
  return idle(15000) + stopCycling() + drag({100, 50}, {250, 175}, {400, 300}) +
         chooseProperties() + idle(700) + wait("0.6") + idle(3) + chooseMode("XOR") +
         retype(2, 2, "500") + idle(900) + accept() + idle(20) + key("n") + idle(40) +
         stopCycling() + idle(100) + stopCycling() + drag({300, 230}, {330, 253}, {360, 276}) +
         click(296, 156) + idle(30) + key("x") + idle(20) + key("n") + idle(20000) + stopCycling() +
         idle(10);
}();

// What the polls of a run gave the program, and a sample of the screen before each: the
// screen follows from the input, and a replay that went astray shows it in the polls after.
struct PollLog : PollObserver {
  std::vector<std::string> lines;
  void polled(const PollRecord& p) override {
    std::string line = std::to_string(p.mouse.buttons) + " " + std::to_string(p.mouse.x) + " " +
                       std::to_string(p.mouse.y) + (p.breakPressed ? " break" : "") +
                       (p.closed ? " close" : "");
    for (const std::string& key : p.keys) line += " key " + keyName(key);
    lines.push_back(line);
  }
  void clockRead(std::int64_t milliseconds) override {
    lines.push_back("clock " + std::to_string(milliseconds));
  }
  void waiting() override {}
};

// Tells two observers.
struct BothOf : PollObserver {
  PollObserver &a, &b;
  BothOf(PollObserver& first, PollObserver& second) : a(first), b(second) {}
  void polled(const PollRecord& p) override { a.polled(p), b.polled(p); }
  void clockRead(std::int64_t ms) override { a.clockRead(ms), b.clockRead(ms); }
  void waiting() override { a.waiting(), b.waiting(); }
};

std::uint64_t screenSample() {
  std::uint64_t hash = 1469598103934665603u;
  const auto add = [&](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211u; };
  for (std::size_t i = 0; i < screen.pixels.size(); i += 37) add(screen.pixels[i]);
  for (const PaletteEntry& e : screen.palette)
    add(static_cast<std::uint8_t>(e.red + e.green * 3 + e.blue * 7));
  return hash;
}

struct SessionRun {
  int status = 0;
  std::vector<std::string> polls;
  std::vector<std::uint64_t> samples;  // before every poll
  Screen last;
  // What the session went through.
  bool interruptedInXor = false, warned = false, aboutBox = false;
};

SessionRun runObserved(const std::string& script, PollObserver* alsoTell) {
  SessionRun r;
  PollLog log;
  ObservedRun run(script, [&](int) {
    r.samples.push_back(screenSample());
    r.interruptedInXor |= viewParameters.abortFlag == 1 && viewParameters.drawMode == "XOR";
    r.warned |= warningShown();
    r.aboutBox |= aboutBoxShown();
  });
  BothOf both(log, alsoTell != nullptr ? *alsoTell : log);
  run.observe(alsoTell != nullptr ? static_cast<PollObserver&>(both) : log);
  r.status = run.run();
  r.polls = std::move(log.lines);
  r.last = screen;
  return r;
}

struct Ending {
  std::string steps;
  int status;
};

TEST(Recording, ASessionReplaysFromItsRecordingWithTheSameScreenAtEveryPoll) {
  const Ending endings[] = {
      {"key Esc\nidle 10\n", 0},
      {"idle 50\nbreak\nidle 10\nkey x\nidle 10\n", 130},
      {"idle 50\nclose\nidle 10\n", 0},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.steps);
    const fs::path path = scratchFile("session.replay");
    SessionRun original;
    {
      RecordingWriter writer(freshFile(path), "9.9", 0);
      original = runObserved(session + ending.steps, &writer);
    }
    EXPECT_EQ(original.status, ending.status);
    EXPECT_TRUE(original.interruptedInXor && original.warned && original.aboutBox);
    const std::string recording = contents(path);
    EXPECT_NE(recording.find("\nclock "), std::string::npos) << "the blinking cursor's clock";
    const SessionRun replayed = runObserved(recording, nullptr);
    EXPECT_EQ(replayed.status, original.status);
    ASSERT_EQ(replayed.polls.size(), original.polls.size());
    for (std::size_t i = 0; i < original.polls.size(); ++i)
      ASSERT_EQ(replayed.polls[i], original.polls[i]) << "poll or clock reading " << i + 1;
    EXPECT_TRUE(replayed.samples == original.samples);
    EXPECT_TRUE(replayed.last.pixels == original.last.pixels);
    EXPECT_TRUE(replayed.last.palette == original.last.palette);
    fs::remove(path);
  }
}

}  // namespace
