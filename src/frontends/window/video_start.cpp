#include "window/video_start.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace {

struct DisplayKind {
  const char* driver;    // SDL's name of the video driver
  const char* name;      // as the user knows it
  const char* variable;  // where the environment names the display
};

// In SDL's own order of preference.
const DisplayKind displayKinds[] = {
    {"x11", "X11", "DISPLAY"},
    {"wayland", "Wayland", "WAYLAND_DISPLAY"},
};

const char* environmentValue(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// One display kind tried, or why not: "X11 (DISPLAY is not set)", "X11 at :5 (reason)".
std::string attempt(const DisplayKind& kind) {
  std::string tried(kind.name);
  const char* display = environmentValue(kind.variable);
  if (display == nullptr) return tried.append(" (").append(kind.variable).append(" is not set)");
  // Wayland's library would find the display's socket only there, and say so on its own line.
  const bool socketFound = kind.driver != std::string_view("wayland") || display[0] == '/' ||
                           environmentValue("XDG_RUNTIME_DIR") != nullptr;
  if (!socketFound)
    return tried.append(" at ").append(display).append(" (XDG_RUNTIME_DIR is not set)");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, kind.driver);
  if (SDL_Init(SDL_INIT_VIDEO) == 0) return {};
  return tried.append(" at ").append(display).append(" (").append(SDL_GetError()).append(")");
}

}  // namespace

std::string startVideo() {
  if (const char* chosen = environmentValue("SDL_VIDEODRIVER")) {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return {};
    return std::string("found no display: tried SDL_VIDEODRIVER=")
        .append(chosen)
        .append(" (")
        .append(SDL_GetError())
        .append(")");
  }
  std::string tried;
  for (const DisplayKind& kind : displayKinds) {
    const std::string failure = attempt(kind);
    if (failure.empty()) return {};
    tried.append(tried.empty() ? "" : ", ").append(failure);
  }
  return "found no display: tried " + tried;
}
