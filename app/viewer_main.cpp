// mandelbrot [--pace=full|period]
//
// The viewer in a desktop window. The system runs on its own thread; the main thread keeps
// the window: it shows the screen, takes in the input and closes the window when the system
// has ended. --pace=period shows the render at the speed of a PC of the program's era (F10
// switches the pace in the window); --pace=full, the default, as fast as this machine renders.
#include <atomic>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>

#include "control/program.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/window.h"

namespace {

std::optional<Pace> paceOption(int argc, char** argv) {
  if (argc == 1) return Pace::full;
  const std::string_view option = argc == 2 ? argv[1] : "";
  if (option == "--pace=full") return Pace::full;
  if (option == "--pace=period") return Pace::period;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Pace> pace = paceOption(argc, argv);
  if (!pace) {
    std::fputs("usage: mandelbrot [--pace=full|period]\n", stderr);
    return 2;
  }
  const auto window = Window::open();
  if (!window) return 1;
  SdlBackend backend;
  backend.pace().set(*pace);
  std::atomic<bool> systemEnded{false};
  int status = 0;
  std::thread system([&] {
    status = runSystem(backend, programEntry);
    systemEnded.store(true);
    window->wake();
  });
  if (window->run(backend, systemEnded) == Window::End::closed) {
    // Closing the window ends the program at its next poll, as if it had ended by itself.
    backend.windowClosed();
  }
  system.join();
  return status;
}
