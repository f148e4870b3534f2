// The steps of a replay script, which stand in for the user at the mouse and the keyboard,
// and how they meet the program's polls. A recording of a session is a script in exact timing.
#pragma once

#include <cstdint>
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
inline bool isInput(const Step& s) {
  return std::holds_alternative<step::Move>(s) || std::holds_alternative<step::Press>(s) ||
         std::holds_alternative<step::Release>(s) || std::holds_alternative<step::Key>(s) ||
         std::holds_alternative<step::Break>(s) || std::holds_alternative<step::Close>(s);
}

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
