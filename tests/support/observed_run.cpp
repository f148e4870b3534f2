/*
 * Runs the whole program on a replay script, letting an observer look just before each poll is
 * answered, and recognises the pop-ups by the colours of a few telling pixels.
 */
#include "support/observed_run.h"

#include <utility>
#include <variant>

#include "control/program.h"
#include "script/poll_record.h"
#include "script/script.h"
#include "services/run_system.h"
#include "services/screen.h"

namespace {

Script parsed(const std::string& script) {
  std::istringstream in(script);
  return parseScript(in);
}

}  // namespace

ObservedRun::ObservedRun(const std::string& script, std::function<void(int poll)> observe)
    : ReplayBackend(
          parsed(script), [] { return std::string(); }, states_, reports_),
      observe_(std::move(observe)) {}

PollAnswer ObservedRun::pollMouse(const PollContext& context) {
  // Polls are numbered from 1, and the observer runs before the script's answer, so it sees the
  // screen as the program left it.
  observe_(++polls_);
  return ReplayBackend::pollMouse(context);
}

int pollsOf(const std::string& script) {
  int polls = 0;
  // An idle step of 5 and one input step make 5 + pollsPerInputStep; steps of other kinds add
  // nothing.
  for (const Step& s : parsed(script).steps) {
    if (const auto* idle = std::get_if<step::Idle>(&s)) {
      polls += idle->polls;
    } else if (isInput(s)) {
      polls += pollsPerInputStep;
    }
  }
  return polls;
}

int ObservedRun::run() {
  return runSystem(*this, programEntry);
}

bool menuShown() {
  // Widget 18's raised frame and its grey interior.
  return screen.at(224, 144) == 15 && screen.at(225, 145) == 7 && screen.at(230, 150) == 7 &&
         screen.at(368, 168) == 8;
}
bool dialogFrameShown() {
  return screen.at(144, 132) == 15 && screen.at(145, 133) == 7 && screen.at(146, 134) == 0;
}
// The warning and the properties dialog share the corner at (480, 389), so the pixel at (306, 150)
// tells them apart: white only in the dialog.
bool warningShown() {
  return dialogFrameShown() && screen.at(480, 389) == 8 && screen.at(306, 150) != 15;
}
bool aboutBoxShown() {
  return dialogFrameShown() && screen.at(480, 269) == 8;
}
bool propertiesDialogShown() {
  // Field 1's white value box inside the frame.
  return dialogFrameShown() && screen.at(480, 389) == 8 && screen.at(306, 150) == 15 &&
         screen.at(462, 162) == 15;
}
