// Replay scripts: the steps that stand in for the user at the mouse and the keyboard, one a
// line. A script is read completely before anything runs, so a mistake is reported before the
// program has started. A recording of a session in the window is a script in exact timing.
#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "backend/clock_value.h"

namespace step {
struct Move {
  int x, y;
  bool operator==(const Move&) const = default;
};
// Buttons that go down, on top of those already down (1 left, 2 right, 4 middle).
struct Press {
  int buttons;
  bool operator==(const Press&) const = default;
};
// Buttons that come up; `release` alone lets every button up.
struct Release {
  int buttons = 7;
  bool operator==(const Release&) const = default;
};
// A key text as readKey gives it.
struct Key {
  std::string text;
  bool operator==(const Key&) const = default;
};
struct Break {
  bool operator==(const Break&) const = default;
};
// The window is closed: the program ends at its next step.
struct Close {
  bool operator==(const Close&) const = default;
};
// Polls with nothing new; `tick N S` moves the clock S seconds ahead at each after the first.
struct Idle {
  int polls;
  std::int64_t tickMilliseconds = 0;
  bool operator==(const Idle&) const = default;
};
// The clock is kept in whole milliseconds; both steps are already reduced to one day.
struct Wait {
  std::int64_t milliseconds;
  bool operator==(const Wait&) const = default;
};
struct SetClock {
  std::int64_t milliseconds;
  bool operator==(const SetClock&) const = default;
};
struct Snap {
  std::string file;
  bool operator==(const Snap&) const = default;
};
struct State {
  bool operator==(const State&) const = default;
};
// When, in whole milliseconds after its start, the recorded session came to the poll of the
// steps that follow. A replay passes over it; a player paces itself by it.
struct At {
  std::int64_t milliseconds;
  bool operator==(const At&) const = default;
};
}  // namespace step

using Step =
    std::variant<step::Move, step::Press, step::Release, step::Key, step::Break, step::Close,
                 step::Idle, step::Wait, step::SetClock, step::Snap, step::State, step::At>;

// Whether a step is input, which a poll carries out; the others are carried out at once.
bool isInput(const Step& s);

// How the steps meet the program's polls.
enum class Timing {
  // Each input step is followed by a few polls with nothing new; the clock moves 1 ms a poll.
  polls,
  // `timing exact`: input steps take effect together at the next poll, and the clock stands
  // where the script last set it. What a recording needs to give every poll what it saw.
  exact,
};

struct Script {
  Timing timing = Timing::polls;
  std::vector<Step> steps;
};

// A script that is refused; what() is "line N: what is wrong".
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// All steps of the script, a `type` line already split into its keys. Throws ScriptError.
Script parseScript(std::istream& in);

// The name a `key` step gives this key text, or "" for a text that no step gives.
std::string keyName(const std::string& text);
