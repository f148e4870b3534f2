// The reports of a break and of a failure and the closing prompt after them. They print, so
// they sit above the text services, which in turn look for a break before their work.
#include <string>

#include "services/mouse_driver.h"
#include "services/run_system.h"
#include "services/stop.h"
#include "services/text.h"

namespace stopDetail {

namespace {

void print(std::string& report, std::string_view s, bool lineBreak) {
  printText(s, lineBreak);
  report += s;
  if (lineBreak) report += '\n';
}

// The end of every stop report: the prompt, one key, and the program ends.
[[noreturn]] void closingPrompt(std::string& report, int status) {
  print(report, "", true);
  print(report, "Hit any key to return to system", false);
  backend().reportStop(report + '\n');
  backend().pauseBriefly();
  backend().flushKeys();
  while (backend().takeKey().empty()) {
    if (pending.load() == quit) endProgram(0);
    pollFrontEnd();
  }
  // The program is already ending: a break pressed at the prompt has nothing left to stop, and
  // acted on by the line break below it would ask for a second key.
  int breakAgain = breakKey;
  pending.compare_exchange_strong(breakAgain, none);
  printText("", true);
  endProgram(status);
}

}  // namespace

void actOnPending() {
  const int what = pending.exchange(none);
  if (what == quit) endProgram(0);
  if (what != breakKey) return;
  backend().flushKeys();
  std::string report;
  print(report, "*Break*", false);
  closingPrompt(report, breakExitStatus);
}

}  // namespace stopDetail

void stopWithFailure(std::string_view message) {
  stopDetail::pending.store(stopDetail::none);
  std::string report;
  stopDetail::print(report, "", true);
  stopDetail::print(report, message, true);
  stopDetail::closingPrompt(report, failureExitStatus);
}
