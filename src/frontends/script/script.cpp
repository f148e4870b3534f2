#include "script/script.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "services/decimal_text.h"
#include "services/keyboard.h"
#include "services/screen.h"

namespace {

// What is wrong with a line; parseScript puts the line number in front.
struct LineError {
  std::string what;
};

using Words = std::span<const std::string_view>;

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (isBlank(line[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

int wholeNumber(std::string_view word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size())
    throw LineError{quoted(word) + " is not a whole number"};
  return value;
}

double number(std::string_view word) {
  const DecimalRead read = readDecimal(word);
  if (read.outOfRange || read.used != word.size() || !std::isfinite(read.value))
    throw LineError{quoted(word) + " is not a number"};
  return read.value;
}

// Seconds as whole milliseconds of the clock's day, rounded to nearest.
std::int64_t dayMilliseconds(double seconds) {
  const double ms = std::nearbyint(std::fmod(seconds, 86400.0) * 1000);
  return static_cast<std::int64_t>(ms) % millisecondsPerDay;
}

int pointerCoordinate(std::string_view axis, std::string_view word, int size) {
  const int value = wholeNumber(word);
  if (value < 0 || value >= size)
    throw LineError{std::string(axis) + " " + std::string(word) + " is off the screen (0.." +
                    std::to_string(size - 1) + ")"};
  return value;
}

int buttonBit(std::string_view name) {
  if (name == "left") return 1;
  if (name == "right") return 2;
  if (name == "middle") return 4;
  throw LineError{"unknown button " + quoted(name) + " (left, right or middle)"};
}

int buttonSum(std::string_view names) {
  int buttons = 0;
  for (;;) {
    const std::size_t plus = names.find('+');
    const std::string_view name = names.substr(0, plus);
    const int bit = buttonBit(name);
    if ((buttons & bit) != 0) throw LineError{"button " + quoted(name) + " named twice"};
    buttons |= bit;
    if (plus == std::string_view::npos) return buttons;
    names.remove_prefix(plus + 1);
  }
}

bool isPrintable(char c) {
  return c >= ' ' && c <= '~';
}

// Keys without a one-character name, F1 to F10 aside.
const std::pair<std::string_view, std::string> namedKeys[] = {{"Esc", "\x1b"},
                                                              {"Enter", "\r"},
                                                              {"Backspace", "\b"},
                                                              {"Tab", "\t"},
                                                              {"Space", " "},
                                                              {"Left", keyText::left},
                                                              {"Right", keyText::right},
                                                              {"Up", keyText::up},
                                                              {"Down", keyText::down},
                                                              {"Home", keyText::home},
                                                              {"End", keyText::end},
                                                              {"PageUp", keyText::pageUp},
                                                              {"PageDown", keyText::pageDown},
                                                              {"Insert", keyText::insert},
                                                              {"Delete", keyText::del}};

constexpr int functionKeys = 10;

std::optional<std::string> namedKey(std::string_view name) {
  for (const auto& [keyName, text] : namedKeys)
    if (name == keyName) return text;
  for (int n = 1; n <= functionKeys; ++n)
    if (name.starts_with('F') && name.substr(1) == std::to_string(n)) return keyText::function(n);
  return std::nullopt;
}

bool isOneCharacterName(std::string_view name) {
  return name.size() == 1 && isPrintable(name[0]) && name[0] != ' ';
}

std::string keyTextOf(std::string_view name) {
  if (isOneCharacterName(name)) return std::string(name);
  if (auto text = namedKey(name)) return *text;
  throw LineError{"unknown key " + quoted(name)};
}

step::Idle idlePolls(std::string_view word, std::string_view name = "idle") {
  const int polls = wholeNumber(word);
  if (polls < 1)
    throw LineError{std::string(name) + " needs at least 1 poll, got " + std::string(word)};
  return {polls};
}

// A clock that moves a whole day at each poll has not moved at all: the tick stays below that.
step::Idle tickingPolls(std::string_view pollsWord, std::string_view secondsWord) {
  step::Idle idle = idlePolls(pollsWord, "tick");
  const double seconds = number(secondsWord);
  if (!(seconds > 0 && seconds < 86400))
    throw LineError{"tick " + std::string(secondsWord) + " is outside 0 < S < 86400"};
  idle.tickMilliseconds = dayMilliseconds(seconds);
  return idle;
}

step::Wait waitSeconds(std::string_view word) {
  const double seconds = number(word);
  if (seconds < 0) throw LineError{"wait must not be negative, got " + std::string(word)};
  return {dayMilliseconds(seconds)};
}

// A session of a lifetime is far below this; the bound keeps the milliseconds whole numbers.
constexpr double longestSession = 1e9;

step::At atSeconds(std::string_view word) {
  const double seconds = number(word);
  if (!(seconds >= 0 && seconds <= longestSession))
    throw LineError{"at " + std::string(word) + " is outside 0 <= S <= 1e9"};
  return {static_cast<std::int64_t>(std::nearbyint(seconds * 1000))};
}

step::SetClock clockTime(std::string_view word) {
  const double seconds = number(word);
  if (!(seconds >= 0 && seconds < 86400))
    throw LineError{"clock " + std::string(word) + " is outside 0 <= S < 86400"};
  return {dayMilliseconds(seconds)};
}

// The name reaches the file system as a C string, which would end it at a NUL and write
// another file than the one named.
step::Snap snapFile(std::string_view word) {
  if (word.find('\0') != std::string_view::npos)
    throw LineError{"snap file name holds a NUL character"};
  return {std::string(word)};
}

// Every step but `type`, whose argument is the raw rest of its line.
struct StepForm {
  std::string_view name;
  std::string_view arguments;  // as the usage shows them
  std::size_t fewest, most;
  Step (*make)(Words arguments);
};

const StepForm stepForms[] = {
    {"move", "X Y", 2, 2,
     [](Words a) -> Step {
       return step::Move{pointerCoordinate("x", a[0], screenWidth),
                         pointerCoordinate("y", a[1], screenHeight)};
     }},
    {"press", "B", 1, 1, [](Words a) -> Step { return step::Press{buttonSum(a[0])}; }},
    {"release", "[B]", 0, 1,
     [](Words a) -> Step { return a.empty() ? step::Release{} : step::Release{buttonSum(a[0])}; }},
    {"key", "K", 1, 1, [](Words a) -> Step { return step::Key{keyTextOf(a[0])}; }},
    {"break", "", 0, 0, [](Words) -> Step { return step::Break{}; }},
    {"close", "", 0, 0, [](Words) -> Step { return step::Close{}; }},
    {"idle", "N", 1, 1, [](Words a) -> Step { return idlePolls(a[0]); }},
    {"tick", "N S", 2, 2, [](Words a) -> Step { return tickingPolls(a[0], a[1]); }},
    {"wait", "S", 1, 1, [](Words a) -> Step { return waitSeconds(a[0]); }},
    {"clock", "S", 1, 1, [](Words a) -> Step { return clockTime(a[0]); }},
    {"snap", "FILE", 1, 1, [](Words a) -> Step { return snapFile(a[0]); }},
    {"state", "", 0, 0, [](Words) -> Step { return step::State{}; }},
    {"at", "S", 1, 1, [](Words a) -> Step { return atSeconds(a[0]); }},
};

Step parseStep(std::string_view name, Words arguments) {
  for (const StepForm& form : stepForms) {
    if (name != form.name) continue;
    if (arguments.size() < form.fewest || arguments.size() > form.most) {
      std::string usage(form.name);
      if (form.most) usage.append(1, ' ').append(form.arguments);
      throw LineError{std::string(arguments.size() < form.fewest ? "too few" : "too many") +
                      " arguments, expected " + quoted(usage)};
    }
    return form.make(arguments);
  }
  throw LineError{"unknown step " + quoted(name)};
}

// `type TEXT`: the text is everything after "type" and one blank, blanks included.
void appendTyped(std::string_view line, std::vector<Step>& steps) {
  const std::size_t start = line.find("type") + 5;
  if (start >= line.size()) throw LineError{"type needs text"};
  for (const char c : line.substr(start)) {
    if (!isPrintable(c)) throw LineError{"type takes printable ASCII only"};
    steps.push_back(step::Key{std::string(1, c)});
  }
}

// `timing exact`, before every step.
void setTiming(Words arguments, Script& script, bool& timingGiven) {
  if (timingGiven) throw LineError{"timing given twice"};
  if (!script.steps.empty()) throw LineError{"timing must come before every step"};
  if (arguments.size() != 1)
    throw LineError{std::string(arguments.empty() ? "too few" : "too many") +
                    " arguments, expected \"timing exact\""};
  if (arguments[0] != "exact")
    throw LineError{"unknown timing " + quoted(arguments[0]) + " (exact)"};
  script.timing = Timing::exact;
  timingGiven = true;
}

void parseLine(std::string_view line, Script& script, bool& timingGiven) {
  const std::vector<std::string_view> words = splitWords(line);
  if (words.empty() || words[0].front() == '#') return;
  if (words[0] == "type") return appendTyped(line, script.steps);
  if (words[0] == "timing") return setTiming(Words(words).subspan(1), script, timingGiven);
  script.steps.push_back(parseStep(words[0], Words(words).subspan(1)));
}

}  // namespace

bool isInput(const Step& s) {
  return std::holds_alternative<step::Move>(s) || std::holds_alternative<step::Press>(s) ||
         std::holds_alternative<step::Release>(s) || std::holds_alternative<step::Key>(s) ||
         std::holds_alternative<step::Break>(s) || std::holds_alternative<step::Close>(s);
}

Script parseScript(std::istream& in) {
  Script script;
  bool timingGiven = false;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      parseLine(line, script, timingGiven);
    } catch (const LineError& error) {
      throw ScriptError("line " + std::to_string(number) + ": " + error.what);
    }
  }
  return script;
}

std::string keyName(const std::string& text) {
  if (isOneCharacterName(text)) return text;
  for (const auto& [name, keyText] : namedKeys)
    if (text == keyText) return std::string(name);
  for (int n = 1; n <= functionKeys; ++n)
    if (text == keyText::function(n)) return std::string(1, 'F').append(std::to_string(n));
  return {};
}
