/*
 * Chains a filter in front of Xlib's current error handler and leaves it the errors not dropped.
 */
#include "window/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler previousHandler = nullptr;

int dropWakeupsOfDestroyedWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

// Call it once; a second call would make the filter its own predecessor.
void ignoreWakeupsOfDestroyedWindows() {
  previousHandler = XSetErrorHandler(dropWakeupsOfDestroyedWindows);
}
