#include "replay/replay_backend.h"

#include <utility>
#include <variant>

#include "png/png_file.h"
#include "services/clock.h"
#include "services/screen.h"
#include "services/stop.h"

ReplayBackend::ReplayBackend(Script script, std::function<std::string()> stateLine,
                             std::ostream& stateOut, std::ostream& reportOut)
    : player_(std::move(script)),
      stateLine_(std::move(stateLine)),
      stateOut_(stateOut),
      reportOut_(reportOut) {}

// The poll's outputs show the screen as the poll found it; then the program takes in what the
// poll brings, unless the steps have run out.
MouseReading ReplayBackend::pollMouse() {
  const PlayedPoll& played = player_.poll();
  for (const OutputStep& output : played.outputs) carryOut(output);
  if (played.stepsRanOut) endProgram(stepsRanOutStatus);
  enter(played.record);
  if (observer_ != nullptr) observer_->polled(played.record);
  return played.record.mouse;
}

// The keys enter the keyboard buffer; the break and the close take effect at the program's
// next step.
void ReplayBackend::enter(const PollRecord& record) {
  for (const std::string& key : record.keys) keys_.push(key);
  if (record.breakPressed) requestBreak();
  if (record.closed) requestQuit();
}

float ReplayBackend::clockSeconds() {
  if (observer_ != nullptr) observer_->clockRead(player_.clock());
  return clockValue(player_.clock());
}

void ReplayBackend::reportStop(std::string_view report) {
  reportOut_ << report << std::flush;
}

void ReplayBackend::carryOut(const OutputStep& output) {
  if (std::holds_alternative<step::State>(output)) {
    stateOut_ << stateLine_() << std::endl;
    return;
  }
  const std::string& file = std::get<step::Snap>(output).file;
  try {
    writeScreenPng(file, screen);
  } catch (const PngWriteError& error) {
    reportOut_ << error.what() << std::endl;
    endProgram(outputFailedStatus);
  }
}
