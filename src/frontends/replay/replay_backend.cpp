#include "replay/replay_backend.h"

#include <utility>
#include <variant>

#include "png/png_file.h"
#include "services/clock.h"
#include "services/screen.h"
#include "services/stop.h"

ReplayBackend::ReplayBackend(Script script, std::function<std::string()> stateLine,
                             std::ostream& stateOut, std::ostream& reportOut)
    : timing_(script.timing),
      steps_(std::move(script.steps)),
      stateLine_(std::move(stateLine)),
      stateOut_(stateOut),
      reportOut_(reportOut) {
  for (std::size_t i = 0; i < steps_.size(); ++i)
    if (isInput(steps_[i]) || std::holds_alternative<step::Idle>(steps_[i])) pollStepsEnd_ = i + 1;
  if (timing_ == Timing::exact) startExactClock();
}

// In exact timing the clock steps before the first poll's steps give the clock the program
// starts with, which a recording writes when the program read the clock before any poll.
void ReplayBackend::startExactClock() {
  for (; nextStep_ < steps_.size(); ++nextStep_) {
    const Step& s = steps_[nextStep_];
    if (const auto* set = std::get_if<step::SetClock>(&s))
      clock_ = set->milliseconds;
    else if (!std::holds_alternative<step::At>(s))
      return;
  }
}

MouseReading ReplayBackend::pollMouse() {
  if (timing_ == Timing::polls) clock_ = (clock_ + 1) % millisecondsPerDay;
  poll_.keys.clear();
  poll_.breakPressed = poll_.closed = false;
  if (quietPollsOwed_ > 0) {
    --quietPollsOwed_;
    clock_ = (clock_ + tickMilliseconds_) % millisecondsPerDay;
  } else {
    carryOutSteps();
  }
  poll_.mouse = mouse_;
  if (observer_ != nullptr) observer_->polled(poll_);
  return mouse_;
}

std::optional<std::int64_t> ReplayBackend::nextPollAt() const {
  if (quietPollsOwed_ > 0) return std::nullopt;
  for (std::size_t i = nextStep_; i < steps_.size(); ++i) {
    if (const auto* at = std::get_if<step::At>(&steps_[i])) return at->milliseconds;
    if (std::holds_alternative<step::Idle>(steps_[i])) break;
  }
  return std::nullopt;
}

float ReplayBackend::clockSeconds() {
  if (observer_ != nullptr) observer_->clockRead(clock_);
  return clockValue(clock_);
}

void ReplayBackend::reportStop(std::string_view report) {
  reportOut_ << report << std::flush;
}

void ReplayBackend::carryOutSteps() {
  inputThisPoll_ = false;
  for (;;) {
    if (nextStep_ == steps_.size()) {
      if (inputThisPoll_) return;
      endProgram(stepsRanOutStatus);
    }
    const Step& next = steps_[nextStep_++];
    if (std::visit([this](const auto& s) { return carryOut(s); }, next)) return;
  }
}

bool ReplayBackend::afterInput() {
  inputThisPoll_ = true;
  if (timing_ == Timing::exact) return false;
  quietPollsOwed_ = quietPollsAfterInput;
  tickMilliseconds_ = 0;
  return true;
}

bool ReplayBackend::carryOut(const step::Move& s) {
  mouse_.x = s.x;
  mouse_.y = s.y;
  return afterInput();
}

bool ReplayBackend::carryOut(const step::Press& s) {
  mouse_.buttons |= s.buttons;
  return afterInput();
}

bool ReplayBackend::carryOut(const step::Release& s) {
  mouse_.buttons &= ~s.buttons;
  return afterInput();
}

bool ReplayBackend::carryOut(const step::Key& s) {
  keys_.push(s.text);
  poll_.keys.push_back(s.text);
  return afterInput();
}

bool ReplayBackend::carryOut(const step::Break&) {
  requestBreak();
  poll_.breakPressed = true;
  return afterInput();
}

bool ReplayBackend::carryOut(const step::Close&) {
  requestQuit();
  poll_.closed = true;
  return afterInput();
}

bool ReplayBackend::carryOut(const step::Idle& s) {
  quietPollsOwed_ = s.polls - 1;
  tickMilliseconds_ = s.tickMilliseconds;
  return true;
}

bool ReplayBackend::carryOut(const step::Wait& s) {
  clock_ = (clock_ + s.milliseconds) % millisecondsPerDay;
  return false;
}

bool ReplayBackend::carryOut(const step::SetClock& s) {
  clock_ = s.milliseconds;
  return false;
}

bool ReplayBackend::carryOut(const step::Snap& s) {
  try {
    writeScreenPng(s.file, screen);
  } catch (const PngWriteError& error) {
    reportOut_ << error.what() << std::endl;
    endProgram(outputFailedStatus);
  }
  return false;
}

bool ReplayBackend::carryOut(const step::State&) {
  stateOut_ << stateLine_() << std::endl;
  return false;
}

bool ReplayBackend::carryOut(const step::At&) {
  return false;
}
