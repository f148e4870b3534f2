#include "script/grammar.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>
#include <variant>

#include "backend/clock_value.h"
#include "backend/decimal_text.h"
#include "backend/key_text.h"
#include "backend/screen_record.h"
#include "script/quoted_input.h"

namespace {

// A word already read as a number, as it was written: cut where it is long.
std::string numberWord(std::string_view word) {
  return quotedInput(word, "");
}

// --- Numbers.

int wholeNumber(std::string_view word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size())
    throw LineError{quotedInput(word) + " is not a whole number"};
  return value;
}

double number(std::string_view word) {
  const DecimalRead read = readDecimal(word);
  if (read.outOfRange || read.used != word.size() || !std::isfinite(read.value))
    throw LineError{quotedInput(word) + " is not a number"};
  return read.value;
}

// Seconds as whole milliseconds of the clock's day, rounded to nearest.
std::int64_t dayMilliseconds(double seconds) {
  const double ms = std::nearbyint(std::fmod(seconds, 86400.0) * 1000);
  return static_cast<std::int64_t>(ms) % millisecondsPerDay;
}

// Whole milliseconds as seconds, with no trailing zeros: 43200.53, 12.345, 7. They read back
// as the same milliseconds.
std::string secondsText(std::int64_t milliseconds) {
  std::string text = std::to_string(milliseconds / 1000);
  if (const std::int64_t rest = milliseconds % 1000; rest != 0) {
    std::string fraction = std::to_string(rest + 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text;
}

// --- Buttons: 1 left, 2 right, 4 middle; several at once joined by '+'.

constexpr std::pair<int, std::string_view> buttons[] = {{1, "left"}, {2, "right"}, {4, "middle"}};

int buttonBit(std::string_view name) {
  for (const auto& [bit, buttonName] : buttons)
    if (name == buttonName) return bit;
  throw LineError{"unknown button " + quotedInput(name) + " (left, right or middle)"};
}

int buttonSum(std::string_view names) {
  int sum = 0;
  for (;;) {
    const std::size_t plus = names.find('+');
    const std::string_view name = names.substr(0, plus);
    const int bit = buttonBit(name);
    if ((sum & bit) != 0) throw LineError{"button " + quotedInput(name) + " named twice"};
    sum |= bit;
    if (plus == std::string_view::npos) return sum;
    names.remove_prefix(plus + 1);
  }
}

std::string buttonNames(int sum) {
  std::string names;
  for (const auto& [bit, name] : buttons) {
    if ((sum & bit) == 0) continue;
    if (!names.empty()) names += '+';
    names += name;
  }
  return names;
}

// --- Keys: a printable character other than the blank is its own name.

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

// The key text of a key's name, as readKey gives it.
std::string keyTextNamed(std::string_view name) {
  if (isOneCharacterName(name)) return std::string(name);
  if (auto text = namedKey(name)) return *text;
  throw LineError{"unknown key " + quotedInput(name)};
}

// --- The arguments of each step.

int pointerCoordinate(std::string_view axis, std::string_view word, int size) {
  const int value = wholeNumber(word);
  if (value < 0 || value >= size)
    throw LineError{std::string(axis) + " " + numberWord(word) + " is off the screen (0.." +
                    std::to_string(size - 1) + ")"};
  return value;
}

step::Idle idlePolls(std::string_view word, std::string_view name = "idle") {
  const int polls = wholeNumber(word);
  if (polls < 1)
    throw LineError{std::string(name) + " needs at least 1 poll, got " + numberWord(word)};
  return {polls};
}

// A clock that moves a whole day at each poll has not moved at all: the tick stays below that.
step::Idle tickingPolls(std::string_view pollsWord, std::string_view secondsWord) {
  step::Idle idle = idlePolls(pollsWord, "tick");
  const double seconds = number(secondsWord);
  if (!(seconds > 0 && seconds < 86400))
    throw LineError{"tick " + numberWord(secondsWord) + " is outside 0 < S < 86400"};
  idle.tickMilliseconds = dayMilliseconds(seconds);
  return idle;
}

step::Wait waitSeconds(std::string_view word) {
  const double seconds = number(word);
  if (seconds < 0) throw LineError{"wait must not be negative, got " + numberWord(word)};
  return {dayMilliseconds(seconds)};
}

// A session of a lifetime is far below this; the bound keeps the milliseconds whole numbers.
constexpr double longestSession = 1e9;

step::At atSeconds(std::string_view word) {
  const double seconds = number(word);
  if (!(seconds >= 0 && seconds <= longestSession))
    throw LineError{"at " + numberWord(word) + " is outside 0 <= S <= 1e9"};
  return {static_cast<std::int64_t>(std::nearbyint(seconds * 1000))};
}

step::SetClock clockTime(std::string_view word) {
  const double seconds = number(word);
  if (!(seconds >= 0 && seconds < 86400))
    throw LineError{"clock " + numberWord(word) + " is outside 0 <= S < 86400"};
  return {dayMilliseconds(seconds)};
}

// Whether a line gives back this text as its last word: one without blanks, and without a
// carriage return at its end, which a line ending in CR LF loses.
bool isOneWord(std::string_view text) {
  return !text.empty() && text.find_first_of(" \t") == std::string_view::npos &&
         !text.ends_with('\r');
}

// The name reaches the file system as a C string, which would end it at a NUL and write
// another file than the one named.
step::Snap snapFile(std::string_view word) {
  if (word.find('\0') != std::string_view::npos)
    throw LineError{"snap file name holds a NUL character"};
  return {std::string(word)};
}

// The arguments that write gives a step of type S; nothing for a step of another type.
template <typename S, typename Write>
std::optional<std::string> writtenAs(const Step& s, Write write) {
  const S* typed = std::get_if<S>(&s);
  if (typed == nullptr) return std::nullopt;
  return write(*typed);
}

// A step line of a name alone.
template <typename S>
Step readBare(Words) {
  return S{};
}
template <typename S>
std::optional<std::string> writeBare(const Step& s) {
  return writtenAs<S>(s, [](const S&) { return std::string(); });
}

const StepForm forms[] = {
    {"move", "X Y", 2, 2,
     [](Words a) -> Step {
       return step::Move{pointerCoordinate("x", a[0], screenWidth),
                         pointerCoordinate("y", a[1], screenHeight)};
     },
     [](const Step& s) {
       return writtenAs<step::Move>(
           s, [](const step::Move& m) { return std::to_string(m.x) + " " + std::to_string(m.y); });
     }},
    {"press", "B", 1, 1, [](Words a) -> Step { return step::Press{buttonSum(a[0])}; },
     [](const Step& s) {
       return writtenAs<step::Press>(s,
                                     [](const step::Press& p) { return buttonNames(p.buttons); });
     }},
    // Without its argument, every button comes up.
    {"release", "[B]", 0, 1,
     [](Words a) -> Step { return a.empty() ? step::Release{} : step::Release{buttonSum(a[0])}; },
     [](const Step& s) {
       return writtenAs<step::Release>(s, [](const step::Release& r) {
         return r.buttons == step::Release{}.buttons ? std::string() : buttonNames(r.buttons);
       });
     }},
    {"key", "K", 1, 1, [](Words a) -> Step { return step::Key{keyTextNamed(a[0])}; },
     [](const Step& s) {
       return writtenAs<step::Key>(s, [](const step::Key& k) -> std::optional<std::string> {
         std::string name = keyName(k.text);
         if (name.empty()) return std::nullopt;
         return name;
       });
     }},
    {"break", "", 0, 0, readBare<step::Break>, writeBare<step::Break>},
    {"close", "", 0, 0, readBare<step::Close>, writeBare<step::Close>},
    {"idle", "N", 1, 1, [](Words a) -> Step { return idlePolls(a[0]); },
     [](const Step& s) {
       return writtenAs<step::Idle>(s, [](const step::Idle& i) -> std::optional<std::string> {
         if (i.tickMilliseconds != 0) return std::nullopt;
         return std::to_string(i.polls);
       });
     }},
    {"tick", "N S", 2, 2, [](Words a) -> Step { return tickingPolls(a[0], a[1]); },
     [](const Step& s) {
       return writtenAs<step::Idle>(s, [](const step::Idle& i) -> std::optional<std::string> {
         if (i.tickMilliseconds == 0) return std::nullopt;
         return std::to_string(i.polls) + " " + secondsText(i.tickMilliseconds);
       });
     }},
    {"wait", "S", 1, 1, [](Words a) -> Step { return waitSeconds(a[0]); },
     [](const Step& s) {
       return writtenAs<step::Wait>(
           s, [](const step::Wait& w) { return secondsText(w.milliseconds); });
     }},
    {"clock", "S", 1, 1, [](Words a) -> Step { return clockTime(a[0]); },
     [](const Step& s) {
       return writtenAs<step::SetClock>(
           s, [](const step::SetClock& c) { return secondsText(c.milliseconds); });
     }},
    {"snap", "FILE", 1, 1, [](Words a) -> Step { return snapFile(a[0]); },
     [](const Step& s) {
       return writtenAs<step::Snap>(s, [](const step::Snap& p) -> std::optional<std::string> {
         if (!isOneWord(p.file)) return std::nullopt;
         return p.file;
       });
     }},
    {"state", "", 0, 0, readBare<step::State>, writeBare<step::State>},
    {"at", "S", 1, 1, [](Words a) -> Step { return atSeconds(a[0]); },
     [](const Step& s) {
       return writtenAs<step::At>(s, [](const step::At& t) { return secondsText(t.milliseconds); });
     }},
};

}  // namespace

std::span<const StepForm> stepForms() {
  return forms;
}

bool isPrintable(char c) {
  return c >= ' ' && c <= '~';
}

std::string keyName(const std::string& text) {
  if (isOneCharacterName(text)) return text;
  for (const auto& [name, keyText] : namedKeys)
    if (text == keyText) return std::string(name);
  for (int n = 1; n <= functionKeys; ++n)
    if (text == keyText::function(n)) return std::string(1, 'F').append(std::to_string(n));
  return {};
}
