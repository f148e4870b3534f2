/*
 * Installs the backend for one run, resets display and mouse, and turns a thrown ProgramEnd into
 * the exit status; a plain return gives 0.
 */
#include "services/run_system.h"

#include "services/mouse_driver.h"
#include "services/screen.h"
#include "services/stop.h"

namespace {
Backend* installed = nullptr;
}

Backend& backend() {
  return *installed;
}

int runSystem(Backend& b, const std::function<void()>& programEntry) {
  installed = &b;
  // A break or quit left from an earlier run must not stop this one.
  stopDetail::pending.store(0);
  resetDisplay();
  resetMouseDriver();
  int status = 0;
  try {
    programEntry();
  } catch (const stopDetail::ProgramEnd& end) {
    status = end.status;
  }
  installed = nullptr;
  return status;
}
