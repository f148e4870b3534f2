#include "window/window_manager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace {

// A query of a window that is gone fails with an error that Xlib would otherwise end the process
// for; the query's own result already tells of the failure.
int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

// The values of a property that holds a list of XIDs (windows or atoms); none where it is
// missing or its owner is gone.
std::vector<unsigned long> listProperty(Display* display, ::Window owner, const char* name,
                                        Atom type) {
  const Atom property = XInternAtom(display, name, False);
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  // A long list of atoms fits in 4096 longs; the rest is never read.
  if (XGetWindowProperty(display, owner, property, 0, 4096, False, type, &actualType, &format,
                         &count, &remaining, &data) == Success &&
      data != nullptr) {
    if (actualType == type && format == 32) {
      const auto* items = reinterpret_cast<const unsigned long*>(data);
      values.assign(items, items + count);
    }
    XFree(data);
  }
  return values;
}

// A window manager that keeps to the desktop's conventions names a window of its own on the
// root window, which names itself in turn; a manager that has ended may leave the root's
// property naming a window that is gone, whose query then fails.
bool windowManagerRuns(Display* display, ::Window root) {
  const auto check = listProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.empty()) return false;
  const auto own = listProperty(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return !own.empty() && own[0] == check[0];
}

bool supportsFullscreen(Display* display, ::Window root) {
  const auto supported = listProperty(display, root, "_NET_SUPPORTED", XA_ATOM);
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  return std::find(supported.begin(), supported.end(), fullscreen) != supported.end();
}

}  // namespace

bool desktopFillsDisplay(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return true;
  Display* display = info.info.x11.display;
  const ::Window root = DefaultRootWindow(display);
  // Synchronised on both sides so that the handler sees the errors of these queries alone.
  XSync(display, False);
  const XErrorHandler previous = XSetErrorHandler(ignoreError);
  const bool fills = windowManagerRuns(display, root) && supportsFullscreen(display, root);
  XSync(display, False);
  XSetErrorHandler(previous);
  return fills;
}
