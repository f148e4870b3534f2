// Replay scripts: the steps that stand in for the user at the mouse and the keyboard, one a
// line. A script is read completely before anything runs, so a mistake is reported before the
// program has started.
#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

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
struct Release {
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
struct Idle {
  int polls;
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
}  // namespace step

using Step = std::variant<step::Move, step::Press, step::Release, step::Key, step::Break,
                          step::Idle, step::Wait, step::SetClock, step::Snap, step::State>;

constexpr std::int64_t millisecondsPerDay = 86'400'000;

// A script that is refused; what() is "line N: what is wrong".
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// All steps of the script, a `type` line already split into its keys. Throws ScriptError.
std::vector<Step> parseScript(std::istream& in);
