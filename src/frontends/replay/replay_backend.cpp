#include "replay/replay_backend.h"

#include <utility>
#include <variant>

#include "backend/clock_value.h"
#include "png/png_file.h"

ReplayBackend::ReplayBackend(std::unique_ptr<StepSource> steps,
                             std::function<std::string()> stateLine, std::ostream& stateOut,
                             std::ostream& reportOut)
    : player_(std::move(steps)),
      stateLine_(std::move(stateLine)),
      stateOut_(stateOut),
      reportOut_(reportOut) {}

ReplayBackend::ReplayBackend(Script script, std::function<std::string()> stateLine,
                             std::ostream& stateOut, std::ostream& reportOut)
    : ReplayBackend(stepsOf(std::move(script)), std::move(stateLine), stateOut, reportOut) {}

// The poll's outputs show the screen as the poll found it, each written as the script comes to
// it; then the program takes in what the poll brings, unless the steps have run out, the
// script is refused or a snap could not be written. A poll that ends the program is none of
// the session's.
PollAnswer ReplayBackend::pollMouse(const PollContext& context) {
  // Asked before the poll opens, while the player still foresees it.
  const std::optional<std::int64_t> at = watcher_ != nullptr ? player_.nextPollAt() : std::nullopt;
  while (const std::optional<OutputStep> output = player_.nextOutput())
    if (!carryOut(*output, context.screen)) return {.endStatus = outputFailedStatus};
  const PlayedPoll& played = player_.poll();
  if (played.stepsRanOut) return {.endStatus = stepsRanOutStatus};
  if (played.refusal) {
    reportOut_ << *played.refusal << std::endl;
    return {.endStatus = scriptRefusedStatus};
  }
  if (observer_ != nullptr) observer_->polled(played.record);
  if (watcher_ != nullptr && !watcher_->watched(context, played.record.mouse, at))
    return {.endStatus = outputFailedStatus};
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
