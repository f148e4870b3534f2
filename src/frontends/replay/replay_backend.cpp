#include "replay/replay_backend.h"

#include <utility>
#include <variant>

#include "backend/clock_value.h"
#include "png/png_file.h"

ReplayBackend::ReplayBackend(Script script, std::function<std::string()> stateLine,
                             std::ostream& stateOut, std::ostream& reportOut)
    : player_(std::move(script)),
      stateLine_(std::move(stateLine)),
      stateOut_(stateOut),
      reportOut_(reportOut) {}

// The poll's outputs show the screen as the poll found it; then the program takes in what the
// poll brings, unless the steps have run out or a snap could not be written. A poll that ends
// the program is none of the session's.
PollAnswer ReplayBackend::pollMouse(const PollContext& context) {
  const PlayedPoll& played = player_.poll();
  for (const OutputStep& output : played.outputs)
    if (!carryOut(output, context.screen)) return {.endStatus = outputFailedStatus};
  if (played.stepsRanOut) return {.endStatus = stepsRanOutStatus};
  if (observer_ != nullptr) observer_->polled(played.record);
  return enter(played.record);
}

// The keys enter the keyboard buffer; the break and the close go with the answer.
PollAnswer ReplayBackend::enter(const PollRecord& record) {
  for (const std::string& key : record.keys) keys_.push(key);
  return {.mouse = record.mouse, .breakPressed = record.breakPressed, .closed = record.closed};
}

float ReplayBackend::clockSeconds() {
  if (observer_ != nullptr) observer_->clockRead(player_.clock());
  return clockValue(player_.clock());
}

void ReplayBackend::reportStop(std::string_view report) {
  reportOut_ << report << std::flush;
}

// False when a snap could not be written.
bool ReplayBackend::carryOut(const OutputStep& output, const Screen& screen) {
  if (std::holds_alternative<step::State>(output)) {
    stateOut_ << stateLine_() << std::endl;
    return true;
  }
  const std::string& file = std::get<step::Snap>(output).file;
  try {
    writeScreenPng(file, screen);
  } catch (const PngWriteError& error) {
    reportOut_ << error.what() << std::endl;
    return false;
  }
  return true;
}
