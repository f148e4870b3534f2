#include "platform/stop.h"

#include <string>

#include "platform/backend.h"
#include "platform/text.h"

namespace stopDetail {

enum Pending { none = 0, breakKey = 1, quit = 2 };
std::atomic<int> pending{none};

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
    backend().pollMouse();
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

void endProgram(int status) {
  throw stopDetail::ProgramEnd{status};
}

void stopWithFailure(std::string_view message) {
  stopDetail::pending.store(stopDetail::none);
  std::string report;
  stopDetail::print(report, "", true);
  stopDetail::print(report, message, true);
  stopDetail::closingPrompt(report, failureExitStatus);
}

void requestBreak() {
  int expected = stopDetail::none;
  stopDetail::pending.compare_exchange_strong(expected, stopDetail::breakKey);
}

void requestQuit() {
  stopDetail::pending.store(stopDetail::quit);
}
