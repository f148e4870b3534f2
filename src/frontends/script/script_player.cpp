#include "script/script_player.h"

#include <utility>

#include "backend/clock_value.h"

ScriptPlayer::ScriptPlayer(Script script)
    : timing_(script.timing), steps_(std::move(script.steps)) {
  for (std::size_t i = 0; i < steps_.size(); ++i)
    if (isInput(steps_[i]) || std::holds_alternative<step::Idle>(steps_[i])) pollStepsEnd_ = i + 1;
  if (timing_ == Timing::exact) startExactClock();
}

// In exact timing the clock steps before the first poll's steps give the clock the program
// starts with, which a recording writes when the program read the clock before any poll.
void ScriptPlayer::startExactClock() {
  for (; nextStep_ < steps_.size(); ++nextStep_) {
    const Step& s = steps_[nextStep_];
    if (const auto* set = std::get_if<step::SetClock>(&s))
      clock_ = set->milliseconds;
    else if (!std::holds_alternative<step::At>(s))
      return;
  }
}

const PlayedPoll& ScriptPlayer::poll() {
  played_.record.keys.clear();
  played_.record.breakPressed = played_.record.closed = false;
  played_.outputs.clear();
  played_.stepsRanOut = false;
  if (timing_ == Timing::polls) moveClock(1);
  if (quietPollsOwed_ > 0) {
    --quietPollsOwed_;
    moveClock(tickMilliseconds_);
  } else {
    takeSteps();
  }
  played_.record.mouse = mouse_;
  return played_;
}

std::optional<std::int64_t> ScriptPlayer::nextPollAt() const {
  if (quietPollsOwed_ > 0) return std::nullopt;
  for (std::size_t i = nextStep_; i < steps_.size(); ++i) {
    if (const auto* at = std::get_if<step::At>(&steps_[i])) return at->milliseconds;
    if (std::holds_alternative<step::Idle>(steps_[i])) break;
  }
  return std::nullopt;
}

void ScriptPlayer::takeSteps() {
  inputThisPoll_ = false;
  for (;;) {
    if (nextStep_ == steps_.size()) {
      played_.stepsRanOut = !inputThisPoll_;
      return;
    }
    const Step& next = steps_[nextStep_++];
    if (std::visit([this](const auto& s) { return take(s); }, next)) return;
  }
}

void ScriptPlayer::moveClock(std::int64_t milliseconds) {
  clock_ = (clock_ + milliseconds) % millisecondsPerDay;
}

bool ScriptPlayer::afterInput() {
  inputThisPoll_ = true;
  if (timing_ == Timing::exact) return false;
  quietPollsOwed_ = pollsPerInputStep - 1;
  tickMilliseconds_ = 0;
  return true;
}

bool ScriptPlayer::take(const step::Move& s) {
  mouse_.x = s.x;
  mouse_.y = s.y;
  return afterInput();
}

bool ScriptPlayer::take(const step::Press& s) {
  mouse_.buttons |= s.buttons;
  return afterInput();
}

bool ScriptPlayer::take(const step::Release& s) {
  mouse_.buttons &= ~s.buttons;
  return afterInput();
}

bool ScriptPlayer::take(const step::Key& s) {
  played_.record.keys.push_back(s.text);
  return afterInput();
}

bool ScriptPlayer::take(const step::Break&) {
  played_.record.breakPressed = true;
  return afterInput();
}

bool ScriptPlayer::take(const step::Close&) {
  played_.record.closed = true;
  return afterInput();
}

bool ScriptPlayer::take(const step::Idle& s) {
  quietPollsOwed_ = s.polls - 1;
  tickMilliseconds_ = s.tickMilliseconds;
  return true;
}

bool ScriptPlayer::take(const step::Wait& s) {
  moveClock(s.milliseconds);
  return false;
}

bool ScriptPlayer::take(const step::SetClock& s) {
  clock_ = s.milliseconds;
  return false;
}

bool ScriptPlayer::take(const step::Snap& s) {
  played_.outputs.emplace_back(s);
  return false;
}

bool ScriptPlayer::take(const step::State& s) {
  played_.outputs.emplace_back(s);
  return false;
}

bool ScriptPlayer::take(const step::At&) {
  return false;
}
