// Any bytes as a replay script. parseScript either refuses it with "line N: " and a line of
// the input, quoting it safely, or gives steps that the scripted backend can carry out as they are,
// which the step lines written for them give back, and which the player plays with the clock in its
// day.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "script/script.h"
#include "script/script_player.h"
#include "services/clock.h"
#include "services/screen.h"

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// As getline counts them: a last line without a line break counts too.
long lineCount(std::string_view script) {
  const long breaks = std::count(script.begin(), script.end(), '\n');
  return breaks + (!script.empty() && script.back() != '\n' ? 1 : 0);
}

// The longest refusal: the line number, the message, and the words it quotes cut to 40
// characters, each of them escaped in at most four.
constexpr std::size_t maxRefusal = 400;

void checkRefusal(const ScriptError& error, std::string_view script) {
  const std::string_view what = error.what();
  const std::size_t colon = what.find(": ");
  if (!what.starts_with("line ") || colon == what.npos)
    fail("refusal without its line: " + std::string(what));
  const std::string_view number = what.substr(5, colon - 5);
  if (number.empty() || number.find_first_not_of("0123456789") != number.npos || number[0] == '0')
    fail("refusal without its line: " + std::string(what));
  if (std::stol(std::string(number)) > lineCount(script))
    fail("refusal names a line the script does not have: " + std::string(what));
  // What it quotes of the line is escaped and cut: nothing a terminal acts on, one short line.
  if (std::any_of(what.begin(), what.end(), [](char c) { return c >= 0 && c < ' '; }) ||
      what.find('\x7f') != what.npos)
    fail("refusal with a control byte: " + std::string(what));
  if (what.size() > maxRefusal) fail("refusal longer than a line: " + std::string(what));
}

bool inDay(std::int64_t milliseconds) {
  return milliseconds >= 0 && milliseconds < millisecondsPerDay;
}

// One character, or NUL and a scan code, as readKey gives them.
bool isKeyText(const std::string& text) {
  if (text.size() == 1) return text[0] != '\0';
  return text.size() == 2 && text[0] == '\0' && text[1] != '\0';
}

struct StepCheck {
  bool operator()(const step::Move& s) const {
    return s.x >= 0 && s.x < screenWidth && s.y >= 0 && s.y < screenHeight;
  }
  bool operator()(const step::Press& s) const { return s.buttons >= 1 && s.buttons <= 7; }
  bool operator()(const step::Release& s) const { return s.buttons >= 1 && s.buttons <= 7; }
  bool operator()(const step::Key& s) const { return isKeyText(s.text); }
  bool operator()(const step::Break&) const { return true; }
  bool operator()(const step::Close&) const { return true; }
  bool operator()(const step::Idle& s) const {
    return s.polls >= 1 && s.tickMilliseconds >= 0 && s.tickMilliseconds < millisecondsPerDay;
  }
  bool operator()(const step::Wait& s) const { return inDay(s.milliseconds); }
  bool operator()(const step::SetClock& s) const { return inDay(s.milliseconds); }
  // The name goes to fopen as a C string.
  bool operator()(const step::Snap& s) const {
    return !s.file.empty() && s.file.find('\0') == std::string::npos;
  }
  bool operator()(const step::State&) const { return true; }
  bool operator()(const step::At& s) const {
    return s.milliseconds >= 0 && s.milliseconds <= 1'000'000'000'000;
  }
};

// Every step but a snap of a file name that no line gives has a line that gives it back.
void checkWrittenBack(const Script& script) {
  std::string written = timingLine(script.timing);
  std::vector<Step> writable;
  for (const Step& s : script.steps) {
    const std::string line = stepLine(s);
    if (line.empty() && !std::holds_alternative<step::Snap>(s))
      fail("step of kind " + std::to_string(s.index()) + " has no line");
    if (line.empty()) continue;
    written += line;
    writable.push_back(s);
  }
  try {
    const Script read = parseScript(written);
    if (read.timing != script.timing || read.steps != writable)
      fail("the step lines written do not give the steps back:\n" + written);
  } catch (const ScriptError& error) {
    fail("the step lines written are refused: " + std::string(error.what()) + "\n" + written);
  }
}

// The first polls of the script; the steps run out where the player foresaw.
void checkPlayed(const Script& script) {
  ScriptPlayer player(script);
  for (int i = 0; i < 1000; ++i) {
    const bool ranOutForeseen = player.stepsRanOut();
    const PlayedPoll poll = player.poll();
    if (poll.stepsRanOut != ranOutForeseen)
      fail("poll " + std::to_string(i) + " ran out unforeseen");
    if (!inDay(player.clock())) fail("the clock left its day: " + std::to_string(player.clock()));
    if (poll.stepsRanOut) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  Script script;
  try {
    script = parseScript(in);
  } catch (const ScriptError& error) {
    checkRefusal(error, text);
    return 0;
  }
  const std::vector<Step>& steps = script.steps;
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (!std::visit(StepCheck{}, steps[i]))
      fail("step " + std::to_string(i) + " (of kind " + std::to_string(steps[i].index()) +
           ") is beyond what the backend carries out");
  checkWrittenBack(script);
  checkPlayed(script);
  return 0;
}
