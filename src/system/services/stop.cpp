// The program's end and the pending break or quit; the reports they print are in
// stop_report.cpp, above the text services that print them.
#include "services/stop.h"

namespace stopDetail {

std::atomic<int> pending{none};

}  // namespace stopDetail

void endProgram(int status) {
  throw stopDetail::ProgramEnd{status};
}

void requestBreak() {
  int expected = stopDetail::none;
  stopDetail::pending.compare_exchange_strong(expected, stopDetail::breakKey);
}

void requestQuit() {
  stopDetail::pending.store(stopDetail::quit);
}
