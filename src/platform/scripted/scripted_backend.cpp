/*
 * Plays a list of steps as the program's input, driven by its polls. A poll either works off one
 * owed quiet poll or runs steps until one uses it up, which the carryOut overload picked by
 * std::visit tells by returning true. The mouse state carries over from step to step, so a step
 * changes just its own part of it.
 */
#include "platform/scripted/scripted_backend.h"

#include <utility>
#include <variant>

#include "platform/screen.h"
#include "platform/png/png_file.h"
#include "platform/stop.h"

ScriptedBackend::ScriptedBackend(std::vector<Step> steps, std::function<std::string()> stateLine,
                                 std::ostream& stateOut, std::ostream& reportOut)
    : steps_(std::move(steps)),
      stateLine_(std::move(stateLine)),
      stateOut_(stateOut),
      reportOut_(reportOut) {}

MouseReading ScriptedBackend::pollMouse() {
  // Wraps at midnight: 86,399,999 is followed by 0.
  clock_ = (clock_ + 1) % millisecondsPerDay;
  if (quietPollsOwed_ > 0)
    --quietPollsOwed_;
  else
    carryOutSteps();
  return mouse_;
}

float ScriptedBackend::clockSeconds() {
  return static_cast<float>(static_cast<double>(clock_) / 1000);
}

void ScriptedBackend::reportStop(std::string_view report) {
  reportOut_ << report << std::flush;
}

void ScriptedBackend::carryOutSteps() {
  for (;;) {
    // Reached only when no quiet polls are owed, so a final input step still gets its 5 before the
    // program ends.
    if (nextStep_ == steps_.size()) endProgram(stepsRanOutStatus);
    const Step& next = steps_[nextStep_++];
    if (std::visit([this](const auto& s) { return carryOut(s); }, next)) return;
  }
}

bool ScriptedBackend::afterInput() {
  quietPollsOwed_ = quietPollsAfterInput;
  return true;
}

bool ScriptedBackend::carryOut(const step::Move& s) {
  mouse_.x = s.x;
  mouse_.y = s.y;
  return afterInput();
}

bool ScriptedBackend::carryOut(const step::Press& s) {
  // Buttons add up: 1 held and then 2 pressed reads as 3 until a release.
  mouse_.buttons |= s.buttons;
  return afterInput();
}

bool ScriptedBackend::carryOut(const step::Release&) {
  mouse_.buttons = 0;
  return afterInput();
}

bool ScriptedBackend::carryOut(const step::Key& s) {
  keys_.push(s.text);
  return afterInput();
}

bool ScriptedBackend::carryOut(const step::Break&) {
  requestBreak();
  return afterInput();
}

bool ScriptedBackend::carryOut(const step::Idle& s) {
  // This poll is the first of them, so idle 3 leaves 2 owed.
  quietPollsOwed_ = s.polls - 1;
  return true;
}

bool ScriptedBackend::carryOut(const step::Wait& s) {
  clock_ = (clock_ + s.milliseconds) % millisecondsPerDay;
  return false;
}

bool ScriptedBackend::carryOut(const step::SetClock& s) {
  clock_ = s.milliseconds;
  return false;
}

bool ScriptedBackend::carryOut(const step::Snap& s) {
  try {
    writeScreenPng(s.file, screen);
  } catch (const PngWriteError& error) {
    reportOut_ << error.what() << std::endl;
    endProgram(outputFailedStatus);
  }
  return false;
}

bool ScriptedBackend::carryOut(const step::State&) {
  stateOut_ << stateLine_() << std::endl;
  return false;
}
