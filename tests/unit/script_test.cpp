/*
 * Checks the script language in both directions: text parsed into steps, and steps written back as
 * text. Most tests run short scripts through the small helpers below, which turn a parse into
 * either its steps or the message of its ScriptError, and compare that with a table. Others pull
 * steps one at a time from a ScriptReader over an endless source, to bound how many bytes it
 * takes. The writer's lines are compared with fixed text and then parsed again, and the last group
 * opens real files, devices and standard input.
 */
#include "script/script.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "script/script_file.h"
#include "services/clock.h"
#include "services/keyboard.h"

namespace {

// Gives the timing along with the steps, for tests that need both; a ScriptError from parseScript
// passes through to the caller.
Script parseWhole(const std::string& text) {
  std::istringstream in(text);
  return parseScript(in);
}

std::vector<Step> parse(const std::string& text) {
  return parseWhole(text).steps;
}

// Turns a parse into one comparable string. A script that parses gives "accepted", so a bad line
// that slips through shows up as a mismatch against the expected message rather than as a missing
// exception.
std::string refusal(const std::string& text) {
  try {
    parse(text);
  } catch (const ScriptError& error) {
    return error.what();
  }
  return "accepted";
}

// One line and the steps it must give: a vector, because `type` gives one Key for each character
// while the other lines in the table give a single step.
struct GoodLine {
  std::string line;
  std::vector<Step> steps;
};

TEST(Script, GoodLines) {
  using namespace step;
  // Buttons are a bit mask: left 1, right 2, middle 4, so left+right is 3 and a bare `release` is
  // 7. Seconds become whole milliseconds: `tick 500 0.01` is 500 polls of 10 ms. A `wait` or
  // `clock` is taken within one day after rounding, so 86399.9999 becomes 86400000 ms and then 0,
  // while `at` keeps its full count, 1e9 giving 10^12 ms. `type` drops one blank after the word
  // and keeps the others, trailing ones included. Texts starting with NUL are built from character
  // lists, as a plain literal would end there.
  const GoodLine cases[] = {
      {"move 0 0", {Move{0, 0}}},
      {"move 639 479", {Move{639, 479}}},
      {"  move\t12   34  ", {Move{12, 34}}},
      {"press left", {Press{1}}},
      {"press right", {Press{2}}},
      {"press middle", {Press{4}}},
      {"press left+right", {Press{3}}},
      {"press middle+left+right", {Press{7}}},
      {"release", {Release{7}}},
      {"release right", {Release{2}}},
      {"release left+middle", {Release{5}}},
      {"key a", {Key{"a"}}},
      {"key #", {Key{"#"}}},
      {"key F", {Key{"F"}}},
      {"key Esc", {Key{"\x1b"}}},
      {"key Enter", {Key{"\r"}}},
      {"key Backspace", {Key{"\b"}}},
      {"key Tab", {Key{"\t"}}},
      {"key Space", {Key{" "}}},
      {"key Left", {Key{std::string{'\0', 'K'}}}},
      {"key Right", {Key{keyText::right}}},
      {"key Up", {Key{keyText::up}}},
      {"key Down", {Key{keyText::down}}},
      {"key Home", {Key{keyText::home}}},
      {"key End", {Key{keyText::end}}},
      {"key Delete", {Key{keyText::del}}},
      {"key PageUp", {Key{keyText::pageUp}}},
      {"key PageDown", {Key{keyText::pageDown}}},
      {"key Insert", {Key{keyText::insert}}},
      {"key F1", {Key{std::string{'\0', char(59)}}}},
      {"key F10", {Key{std::string{'\0', char(68)}}}},
      {"type -1.5", {Key{"-"}, Key{"1"}, Key{"."}, Key{"5"}}},
      {"type  a b ", {Key{" "}, Key{"a"}, Key{" "}, Key{"b"}, Key{" "}}},
      {"type #", {Key{"#"}}},
      {"break", {Break{}}},
      {"close", {Close{}}},
      {"idle 1", {Idle{1}}},
      {"idle 100000", {Idle{100000}}},
      {"tick 500 0.01", {Idle{500, 10}}},
      {"tick 1 2.5", {Idle{1, 2500}}},
      {"wait 0", {Wait{0}}},
      {"wait 1.5", {Wait{1500}}},
      {"wait 0.0014", {Wait{1}}},  // to the nearest millisecond
      {"wait 0.0016", {Wait{2}}},
      {"wait 86400.25", {Wait{250}}},  // a whole day brings the clock back where it was
      {"wait 1e2", {Wait{100000}}},
      {"clock 0", {SetClock{0}}},
      {"clock 43200.5", {SetClock{43200500}}},
      {"clock 86399.999", {SetClock{86399999}}},
      {"clock 86399.9999", {SetClock{0}}},  // rounds up to midnight
      {"snap out/picture.png", {Snap{"out/picture.png"}}},
      {"state", {State{}}},
      {"at 0", {At{0}}},
      {"at 12.3456", {At{12346}}},
      {"at 1e9", {At{1'000'000'000'000}}},
  };
  for (const GoodLine& c : cases) EXPECT_EQ(parse(c.line), c.steps) << c.line;
}

TEST(Script, CommentsBlanksAndCrlfLineEnds) {
  using namespace step;
  // A `#` starts a comment where it is the first thing on a line after blanks, even with a step
  // directly behind it, as in `#move 1 2`. The carriage return after `type ab` must go with the
  // line end, or it would count as a third typed character.
  const std::string script =
      "# a replay\r\n"
      "\r\n"
      "   \t\n"
      "  # indented comment\n"
      "#move 1 2\n"
      "move 1 2\r\n"
      "type ab\r\n"
      "release";  // no line break at the end
  // `Release{}` has to equal what the bare word parses to, which the table above gives as mask 7.
  const std::vector<Step> expected{Move{1, 2}, Key{"a"}, Key{"b"}, Release{}};
  EXPECT_EQ(parse(script), expected);
  EXPECT_TRUE(parse("").empty());
}

struct BadLine {
  std::string line;
  std::string message;
};

TEST(Script, MalformedLines) {
  // The number of arguments is checked before their values, and a value must be a number before
  // its range counts: `move -1 0` is off the screen, but `move 1.5 2` is no whole number. A whole
  // number too big for its type, such as 99999999999, is refused as no number at all. `clock
  // 86400` is refused although 86399.9999 is accepted, since the range applies to the number as
  // written, before rounding. The NUL case passes its length, 8 + 1 + 4 = 13, because a plain
  // literal would be cut at the NUL.
  const BadLine cases[] = {
      {"jump 1 2", "line 1: unknown step \"jump\""},
      {"Move 1 2", "line 1: unknown step \"Move\""},
      {"move 1", "line 1: too few arguments, expected \"move X Y\""},
      {"move 1 2 3", "line 1: too many arguments, expected \"move X Y\""},
      {"press", "line 1: too few arguments, expected \"press B\""},
      {"press left right", "line 1: too many arguments, expected \"press B\""},
      {"release left right", "line 1: too many arguments, expected \"release [B]\""},
      {"release now", "line 1: unknown button \"now\" (left, right or middle)"},
      {"close now", "line 1: too many arguments, expected \"close\""},
      {"at", "line 1: too few arguments, expected \"at S\""},
      {"at -1", "line 1: at -1 is outside 0 <= S <= 1e9"},
      {"at 2e9", "line 1: at 2e9 is outside 0 <= S <= 1e9"},
      {"timing", "line 1: too few arguments, expected \"timing exact\""},
      {"timing exact now", "line 1: too many arguments, expected \"timing exact\""},
      {"timing real", "line 1: unknown timing \"real\" (exact)"},
      {"state 1", "line 1: too many arguments, expected \"state\""},
      {"break x", "line 1: too many arguments, expected \"break\""},
      {"snap", "line 1: too few arguments, expected \"snap FILE\""},
      {"snap a b", "line 1: too many arguments, expected \"snap FILE\""},
      // The file system would take the name only up to the NUL.
      {std::string("snap out\0.png", 13), "line 1: snap file name holds a NUL character"},
      {"key", "line 1: too few arguments, expected \"key K\""},
      {"idle", "line 1: too few arguments, expected \"idle N\""},
      {"wait", "line 1: too few arguments, expected \"wait S\""},
      {"clock 1 2", "line 1: too many arguments, expected \"clock S\""},
      {"move 1.5 2", "line 1: \"1.5\" is not a whole number"},
      {"move x 2", "line 1: \"x\" is not a whole number"},
      {"move +1 2", "line 1: \"+1\" is not a whole number"},
      {"move 1 2y", "line 1: \"2y\" is not a whole number"},
      {"idle 99999999999", "line 1: \"99999999999\" is not a whole number"},
      {"wait soon", "line 1: \"soon\" is not a number"},
      {"wait inf", "line 1: \"inf\" is not a number"},
      {"clock nan", "line 1: \"nan\" is not a number"},
      {"wait 1s", "line 1: \"1s\" is not a number"},
      {"move 640 0", "line 1: x 640 is off the screen (0..639)"},
      {"move -1 0", "line 1: x -1 is off the screen (0..639)"},
      {"move 0 480", "line 1: y 480 is off the screen (0..479)"},
      {"press both", "line 1: unknown button \"both\" (left, right or middle)"},
      {"press Left", "line 1: unknown button \"Left\" (left, right or middle)"},
      {"press left+", "line 1: unknown button \"\" (left, right or middle)"},
      {"press left+left", "line 1: button \"left\" named twice"},
      {"key Escape", "line 1: unknown key \"Escape\""},
      {"key esc", "line 1: unknown key \"esc\""},
      {"key F11", "line 1: unknown key \"F11\""},
      {"key F0", "line 1: unknown key \"F0\""},
      {"key Pageup", "line 1: unknown key \"Pageup\""},
      {"key ab", "line 1: unknown key \"ab\""},
      {"key \x01", "line 1: unknown key \"\\x01\""},
      {"type", "line 1: type needs text"},
      {"type ", "line 1: type needs text"},
      {"type a\tb", "line 1: type takes printable ASCII only"},
      {"type caf\xc3\xa9", "line 1: type takes printable ASCII only"},
      {"idle 0", "line 1: idle needs at least 1 poll, got 0"},
      {"tick 0 0.01", "line 1: tick needs at least 1 poll, got 0"},
      {"tick 5", "line 1: too few arguments, expected \"tick N S\""},
      {"tick 5 0", "line 1: tick 0 is outside 0 < S < 86400"},
      {"tick 5 86400", "line 1: tick 86400 is outside 0 < S < 86400"},
      {"idle -3", "line 1: idle needs at least 1 poll, got -3"},
      {"wait -1", "line 1: wait must not be negative, got -1"},
      {"wait -0.001", "line 1: wait must not be negative, got -0.001"},
      {"clock -1", "line 1: clock -1 is outside 0 <= S < 86400"},
      {"clock 86400", "line 1: clock 86400 is outside 0 <= S < 86400"},
  };
  for (const BadLine& c : cases) EXPECT_EQ(refusal(c.line), c.message) << c.line;
}

// A refusal that echoes the line's words quotes them as every message does: nothing in it acts
// on a terminal, and a long word is cut.
TEST(Script, RefusalsQuoteTheWordsTheyEcho) {
  // Control bytes and bytes that are not valid UTF-8, such as a lone \xff, are escaped, while the
  // valid pair \xc5\xbe stays as it is. Words are cut after 40 bytes and followed by their full
  // length: the minus sign, 60000 zeros and the 1 make 60002 bytes, shown as the sign and 39
  // zeros. That word still reads as the number -1, so it is refused for its range.
  const BadLine cases[] = {
      {"key \x1b[2J", "line 1: unknown key \"\\x1b[2J\""},
      {"zoom\rnow", "line 1: unknown step \"zoom\\rnow\""},
      {std::string("zo\0om 2", 7), "line 1: unknown step \"zo\\x00om\""},
      {"move \xff 1", "line 1: \"\\xff\" is not a whole number"},
      {"key \xc5\xbe", "line 1: unknown key \"\xc5\xbe\""},
      {"idle " + std::string(60000, '9'),
       "line 1: \"" + std::string(40, '9') + "\"...(60000 bytes) is not a whole number"},
      {"move -" + std::string(60000, '0') + "1 0",
       "line 1: x -" + std::string(39, '0') + "...(60002 bytes) is off the screen (0..639)"},
  };
  // A failure prints the expected message rather than the line, which may hold raw control bytes
  // or run to 60000 characters.
  for (const BadLine& c : cases) EXPECT_EQ(refusal(c.line), c.message) << c.message;
}

// Bytes made up as they are asked for, a line at a time, without end; counts what it gave.
class EndlessBytes : public ByteSource {
 public:
  // The line must not be empty, since read() takes a remainder by its length.
  explicit EndlessBytes(std::string line) : line_(std::move(line)) {}
  std::size_t read(std::span<char> buffer) override {
    // The running count doubles as the position in the line, so a read that stops in the middle of
    // a line is carried on correctly by the next one. The buffer is filled to its end each time,
    // so the reader never sees an end of input.
    for (char& c : buffer) c = line_[given_++ % line_.size()];
    return buffer.size();
  }
  std::size_t given() const { return given_; }

 private:
  std::string line_;
  std::size_t given_ = 0;
};

TEST(Script, ALineLongerThanTheLongestIsRefusedBeforeItIsReadWhole) {
  const std::string longest = "#" + std::string(longestLine - 1, 'x');
  EXPECT_EQ(refusal(longest + "\r\nkey a\n" + longest + "x\nkey b\n"),
            "line 3: longer than 65536 bytes");
  EXPECT_EQ(parse(longest + "\nkey a"), (std::vector<Step>{step::Key{"a"}}));
  auto endless = std::make_unique<EndlessBytes>("a");
  // The reader takes ownership of the source, so the count is read through this reference, which
  // is good only while the reader lives.
  const EndlessBytes& bytes = *endless;
  ScriptReader reader(std::move(endless), "standard input");
  EXPECT_THROW(
      {
        try {
          // The source never gives a line break, so this call returns only if the reader gives up
          // on the length by itself.
          reader.next();
        } catch (const ScriptError& error) {
          EXPECT_STREQ(error.what(), "standard input: line 1: longer than 65536 bytes");
          // Thrown again so that EXPECT_THROW around the block still sees it; the inner catch is
          // there to compare the message.
          throw;
        }
      },
      ScriptError);
  // Twice the limit leaves room for the reader to fetch its input in blocks and overshoot the
  // line.
  EXPECT_LE(bytes.given(), 2 * longestLine);
}

// The reader takes as many bytes as the steps asked for need, so a script without end plays.
TEST(Script, TheReaderReadsTheStepsAsTheyAreAskedFor) {
  auto endless = std::make_unique<EndlessBytes>("idle 1\ntype ab\n");
  const EndlessBytes& bytes = *endless;
  ScriptReader reader(std::move(endless));
  // Asking for the timing first makes the reader look at the start of the script; the first next()
  // below must still give the `idle` found there.
  EXPECT_EQ(reader.timing(), Timing::polls);
  constexpr int steps = 300'000;
  for (int i = 0; i < steps; i += 3) {
    ASSERT_EQ(reader.next(), Step{step::Idle{1}});
    ASSERT_EQ(reader.next(), Step{step::Key{"a"}});
    ASSERT_EQ(reader.next(), Step{step::Key{"b"}});
  }
  // One round of the text is 15 bytes and gives three steps, so 300000 steps need 100000 rounds,
  // or 1500000 bytes. The extra 131072 bytes allow for reading ahead in blocks.
  EXPECT_LE(bytes.given(), steps / 3 * 15 + 2 * 65536);
}

TEST(Script, TimingByPollsUnlessTheStepsBeginWithTimingExact) {
  EXPECT_EQ(parseWhole("move 1 2").timing, Timing::polls);
  // Comments and blank lines may stand before the timing line, and the line itself gives no step.
  const Script exact = parseWhole("# recorded\n\ntiming exact\nmove 1 2\n");
  EXPECT_EQ(exact.timing, Timing::exact);
  EXPECT_EQ(exact.steps, (std::vector<Step>{step::Move{1, 2}}));
  EXPECT_EQ(refusal("move 1 2\ntiming exact"), "line 2: timing must come before every step");
  EXPECT_EQ(refusal("timing exact\ntiming exact"), "line 2: timing given twice");
}

// Every key text that a step can give has a name that gives it back, which is what a
// recording writes.
TEST(Script, KeyNamesGiveTheirKeysBack) {
  std::vector<std::string> texts;
  for (char c = ' '; c <= '~'; ++c) texts.emplace_back(1, c);
  // These texts come from the parser rather than from constants, so the test covers the way from
  // name to text and back to a name.
  for (const char* name : {"Esc", "Enter", "Backspace", "Tab", "Left", "Right", "Up", "Down",
                           "Home", "End", "PageUp", "PageDown", "Insert", "Delete", "F1", "F10"})
    texts.push_back(std::get<step::Key>(parse(std::string("key ") + name).front()).text);
  for (const std::string& text : texts) {
    const std::string name = keyName(text);
    // An empty name means the text has none. The last byte is printed as a number because texts of
    // special keys begin with NUL and would not show.
    ASSERT_FALSE(name.empty()) << int(text.back());
    EXPECT_EQ(parse("key " + name), (std::vector<Step>{step::Key{text}})) << name;
  }
  EXPECT_EQ(keyName(" "), "Space");
  // F1 to F10 have the codes 59 to 68 after the NUL; 99 belongs to no named key, so the name is
  // empty.
  EXPECT_EQ(keyName(std::string{'\0', char(99)}), "");
}

// A step and the line it is written as, line break included; the line is empty for a step that no
// script line could give.
struct WrittenStep {
  Step step;
  std::string line;
};

TEST(Script, StepLines) {
  using namespace step;
  // Buttons are written in the order left, right, middle, so mask 5 is `left+middle`, and a
  // release of all three is the bare word. An Idle with its own poll length becomes `tick`, and
  // times drop trailing zeros: 43200530 ms is 43200.53. A snap name with a blank would read back
  // as two arguments, and one ending in a carriage return would lose it to the line end, so
  // neither gets a line.
  const WrittenStep cases[] = {
      {Move{12, 34}, "move 12 34\n"},
      {Press{5}, "press left+middle\n"},
      {Release{7}, "release\n"},
      {Release{6}, "release right+middle\n"},
      {Key{"\x1b"}, "key Esc\n"},
      {Key{" "}, "key Space\n"},
      {Key{"#"}, "key #\n"},
      {Key{keyText::function(10)}, "key F10\n"},
      {Break{}, "break\n"},
      {Close{}, "close\n"},
      {Idle{3}, "idle 3\n"},
      {Idle{302, 10}, "tick 302 0.01\n"},
      {Wait{1500}, "wait 1.5\n"},
      {SetClock{43200530}, "clock 43200.53\n"},
      {SetClock{0}, "clock 0\n"},
      {Snap{"out/a.png"}, "snap out/a.png\n"},
      {State{}, "state\n"},
      {At{7000}, "at 7\n"},
      {At{12345}, "at 12.345\n"},
      // No line gives these.
      {Key{std::string{'\0', char(99)}}, ""},
      {Snap{"a b.png"}, ""},
      {Snap{"a.png\r"}, ""},
  };
  for (const WrittenStep& c : cases) EXPECT_EQ(stepLine(c.step), c.line);
  EXPECT_EQ(timingLine(Timing::exact), "timing exact\n");
  EXPECT_EQ(timingLine(Timing::polls), "");
}

// The reader and the writer go by the one table: every step the writer writes reads back as
// itself, whatever its numbers.
TEST(Script, EveryStepWrittenReadsBackAsItself) {
  using namespace step;
  std::vector<Step> steps{Move{0, 0}, Move{639, 479}, Break{},
                          Close{},    State{},        Snap{"a/b.png"},
                          Idle{1},    Idle{1 << 30},  At{1'000'000'000'000}};
  // Runs through each mix of the three button bits. Zero is left out, since `press` needs a button
  // and a bare `release` means all of them.
  for (int buttons = 1; buttons <= 7; ++buttons) {
    steps.push_back(Press{buttons});
    steps.push_back(Release{buttons});
  }
  for (char c = ' '; c <= '~'; ++c) steps.push_back(Key{std::string(1, c)});
  for (const std::string& text :
       {std::string("\x1b"), std::string("\r"), std::string("\b"), std::string("\t"), keyText::left,
        keyText::right, keyText::up, keyText::down, keyText::home, keyText::end, keyText::pageUp,
        keyText::pageDown, keyText::insert, keyText::del})
    steps.push_back(Key{text});
  for (int n = 1; n <= 10; ++n) steps.push_back(Key{keyText::function(n)});
  // Milliseconds across the whole day, up to its last.
  for (std::int64_t ms = 0; ms < millisecondsPerDay; ms += ms < 2000 ? 1 : 7919) {
    // The loop takes each millisecond up to 2000 and then strides by 7919. That stride shares no
    // factor with 1000, so the later values run through all the three-digit fractions of a second.
    steps.push_back(SetClock{ms});
    steps.push_back(Wait{ms});
    steps.push_back(At{ms});
    // Zero is skipped because `tick` refuses a length of 0 seconds.
    if (ms > 0) steps.push_back(Idle{2, ms});
  }
  // The stride ends at 86398290, short of the day's last millisecond, so that one is added by
  // hand.
  for (const Step& s :
       {Step{SetClock{millisecondsPerDay - 1}}, Step{Idle{9, millisecondsPerDay - 1}}})
    steps.push_back(s);
  for (const Step& s : steps) {
    const std::string line = stepLine(s);
    // An empty line parses to no steps, so a step the writer could not express fails here as well.
    // ASSERT stops at the first mismatch instead of reporting thousands.
    ASSERT_EQ(parse(line), (std::vector<Step>{s})) << line;
  }
}

// The steps of a script file read whole, or its refusal.
std::string readFile(const std::string& path, Script* script = nullptr) {
  // Opening, asking for the timing and reading each step are all inside the try, so a refusal at
  // any of these points comes back as its message. The caller's script is filled in only after the
  // last step, and stays as it was on a refusal.
  try {
    const std::unique_ptr<StepSource> steps = openScriptFile(path);
    Script read{steps->timing(), {}};
    while (std::optional<Step> s = steps->next()) read.steps.push_back(*s);
    if (script != nullptr) *script = read;
  } catch (const ScriptError& error) {
    return error.what();
  }
  return "accepted";
}

// Standard input made the file at path while it lives.
class StandardInputFrom {
 public:
  // The duplicate keeps the real standard input open while descriptor 0 stands for the file.
  explicit StandardInputFrom(const std::string& path) : saved_(dup(STDIN_FILENO)) {
    const int fd = open(path.c_str(), O_RDONLY);
    dup2(fd, STDIN_FILENO);
    // Descriptor 0 now refers to the same open file, so this one is no longer needed.
    close(fd);
  }
  ~StandardInputFrom() {
    // Standard input has to be put back before the saved duplicate is closed, as the duplicate is
    // what holds it open.
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

// A script file read for a program: the file named, or standard input, and every refusal
// names where the script came from.
TEST(ScriptFile, ReadsTheFileOrStandardInputAndNamesItInARefusal) {
  const std::filesystem::path dir = testing::TempDir();
  // The process number keeps test runs going on at the same time from writing each other's files.
  const std::string good = dir / ("script_" + std::to_string(getpid()) + "_good.replay");
  const std::string bad = dir / ("script_" + std::to_string(getpid()) + "_bad.replay");
  // The stream is a temporary, closed at the end of the statement, so the text is in the file
  // before it is read.
  std::ofstream(good) << "timing exact\nmove 1 2\n";
  std::ofstream(bad) << "# a script\nmove 1 2\npress lft\n";
  Script script;
  EXPECT_EQ(readFile(good, &script), "accepted");
  EXPECT_EQ(script.timing, Timing::exact);
  EXPECT_EQ(script.steps, (std::vector<Step>{step::Move{1, 2}}));
  EXPECT_EQ(readFile(bad), bad + ": line 3: unknown button \"lft\" (left, right or middle)");
  {
    // The block ends the redirection before the next one starts. Each one opens the file anew and
    // so reads it from its beginning.
    const StandardInputFrom input(bad);
    EXPECT_EQ(readFile("-"),
              "standard input: line 3: unknown button \"lft\" (left, right or middle)");
  }
  {
    const StandardInputFrom input(good);
    EXPECT_EQ(readFile("-", &script), "accepted");
    EXPECT_EQ(script.steps, (std::vector<Step>{step::Move{1, 2}}));
  }
  std::filesystem::remove(good);
  std::filesystem::remove(bad);
}

// What cannot be read as a script is refused when it is opened, with the reason.
TEST(ScriptFile, RefusesWhatIsNoFileOrPipe) {
  const std::string dir = testing::TempDir();
  const std::string missing = dir + "no-such-folder/x.replay";
  // Both devices can be opened, so what refuses them is their kind: they are character devices,
  // and /dev/zero would never end.
  const struct {
    std::string path, refusal;
  } cases[] = {
      {missing, "cannot read " + missing + ": No such file or directory"},
      {dir, "cannot read " + dir + ": Is a directory"},
      {"/dev/zero", "cannot read /dev/zero: not a file or a pipe"},
      {"/dev/null", "cannot read /dev/null: not a file or a pipe"},
  };
  for (const auto& c : cases) EXPECT_EQ(readFile(c.path), c.refusal) << c.path;
}

TEST(Script, RefusalNamesTheLineCountingCommentsBlanksAndCrlf) {
  EXPECT_EQ(refusal("# start\r\n\r\nmove 1 2\r\nidle 0\r\nmove 3 4\r\n"),
            "line 4: idle needs at least 1 poll, got 0");
}

}  // namespace
