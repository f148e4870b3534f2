// The viewer in a desktop window. The system runs on its own thread; the main thread keeps
// the window: it shows the screen, takes in the input and closes the window when the system
// has ended.
#include <atomic>
#include <cstdio>
#include <thread>

#include "control/program.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/window.h"

int main(int argc, char**) {
  if (argc > 1) {
    std::fputs("usage: mandelbrot (no arguments)\n", stderr);
    return 2;
  }
  const auto window = Window::open();
  if (!window) return 1;
  SdlBackend backend;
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
