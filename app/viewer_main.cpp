// The viewer in a desktop window. The system runs on its own thread; the main thread keeps
// the window: it shows the screen, takes in the input and closes the window when the system
// has ended.
#include <atomic>
#include <optional>
#include <thread>

#include "command_line.h"
#include "control/program.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/window.h"

namespace {

const ProgramSyntax syntax{
    .name = "mandelbrot",
    .summary =
        "Shows the Mandelbrot set in a window, as a 16-colour 640 x 480 VGA program\n"
        "of the early nineties did.",
    .moreHelp =
        "Mouse and keys:\n"
        "  left-button drag     select a part of the picture; a menu opens\n"
        "  right button         the menu for the last selection, then the end\n"
        "  any key or button    interrupt a render (the next pass resumes it)\n"
        "  Esc or a button      stop the flowing colours\n"
        "  Esc                  end the program while it waits for a button\n"
        "  F11                  the whole display and back\n"
        "  Ctrl+Break           end the program at any time\n"
        "\nThe manual page mandelbrot(1) tells the whole story.\n",
};

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = readCommandLine(syntax, argc, argv)) return *status;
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
