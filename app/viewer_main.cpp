// The viewer in a desktop window. The system runs on its own thread; the main thread keeps
// the window: it shows the screen, takes in the input and closes the window when the system
// has ended.
//
// --pace=period shows the render at the speed of a PC of the program's era; --pace=full, the
// default, as fast as this machine renders. F10 switches it in the window. --record FILE
// writes the session to FILE as a replay script while it runs; FILE must not exist yet (a
// recording never writes over a file). --play FILE plays the recording FILE (or standard
// input for "-") at its pace, reading it as it plays; the first button or key takes over.
// --play LINK plays the recording a link holds (mandelbrot-replay --link makes one), as a file
// of the same text, the whole text checked first.
// A recording that cannot be written (a full disk) is told at once on standard error and in
// the window's title; the file keeps the session up to then, in whole lines, and the program
// goes on.
// Exit statuses besides the program's own: 1 the window could not be opened, 2 a wrong command
// line or a refused --play file ("cannot read FILE: why" before the window opens, or "FILE:
// line N: ..." when the playback comes to that line) or link ("cannot play the link: why"
// before the window opens), 4 the --record file could not be created or could not be written
// in full (in place of the program's own status).
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "command_line.h"
#include "control/program.h"
#include "link/session_link.h"
#include "live/live_backend.h"
#include "script/recording.h"
#include "script/script.h"
#include "script/script_file.h"
#include "services/run_system.h"
#include "window/window.h"

namespace {

constexpr int refusedStatus = 2;
constexpr int recordingFailedStatus = 4;

struct Options {
  Pace pace = Pace::full;
  std::optional<std::string> record, play;
};

ProgramSyntax syntaxOf(Options& options) {
  return {
      .name = "mandelbrot",
      .summary =
          "Shows the Mandelbrot set in a window, as a 16-colour 640 x 480 VGA program\n"
          "of the early nineties did.",
      .options =
          {
              {"--pace", "full|period", "the render as fast as it goes, or as on a PC of its era",
               [&](std::string_view name) {
                 if (name != "full" && name != "period") return false;
                 options.pace = name == "full" ? Pace::full : Pace::period;
                 return true;
               }},
              {"--record", "FILE", "write the session to FILE, a new file, as a replay script",
               [&](std::string_view file) {
                 options.record = file;
                 return true;
               }},
              {"--play", "FILE|LINK", "play a recording, FILE or LINK; a click or key takes over",
               [&](std::string_view file) {
                 options.play = file;
                 return true;
               }},
          },
      .moreHelp =
          "Mouse and keys:\n"
          "  left-button drag     select a part of the picture; a menu opens\n"
          "  right button         the menu for the last selection, then the end\n"
          "  any key or button    interrupt a render (the next pass resumes it)\n"
          "  Esc or a button      stop the flowing colours\n"
          "  Esc                  end the program while it waits for a button\n"
          "  F10                  the period pace and back\n"
          "  F11                  the whole display and back\n"
          "  F12                  save the screen as PNG into the pictures folder\n"
          "  Ctrl+Break           end the program at any time\n"
          "\nThe manual page mandelbrot(1) tells the whole story.\n",
  };
}

void complain(const std::string& message) {
  std::fprintf(stderr, "mandelbrot: %s\n", message.c_str());
}

// The recording, a file or a link, opened and read up to its first step, which tells its
// timing.
std::unique_ptr<StepSource> openRecording(const std::string& name) {
  try {
    auto steps = isSessionLink(name) ? openSessionLink(name) : openScriptFile(name);
    steps->timing();
    return steps;
  } catch (const ScriptError& error) {
    complain(error.what());
    return nullptr;
  }
}

// Runs the program in the window until it ends or the window is closed.
int runInWindow(Window& window, LiveBackend& backend) {
  std::atomic<bool> systemEnded{false};
  int status = 0;
  std::thread system([&] {
    status = runSystem(backend, programEntry);
    systemEnded.store(true);
    window.wake();
  });
  if (window.run(backend, systemEnded) == Window::End::closed) {
    // Closing the window ends the program at its next poll, as if it had ended by itself.
    backend.windowClosed();
  }
  system.join();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::optional<int> status = readCommandLine(syntaxOf(options), argc, argv))
    return *status;
  std::unique_ptr<StepSource> played;
  if (options.play && !(played = openRecording(*options.play))) return refusedStatus;
  std::unique_ptr<RecordingWriter> recording;
  if (options.record) {
    try {
      recording = std::make_unique<RecordingWriter>(createRecordingFile(*options.record),
                                                    programVersion(), std::time(nullptr));
    } catch (const RecordingError& error) {
      complain(error.what());
      return recordingFailedStatus;
    }
  }
  const auto window = Window::open();
  if (!window) {
    // Nothing was recorded, and the file is this run's own.
    if (recording) unlink(options.record->c_str());
    return 1;
  }
  SystemWait wait;
  LiveBackend backend(wait);
  backend.pace().set(options.pace);
  if (recording) {
    // Told on the system thread, which writes the recording, or here for the header.
    recording->onFailure([&](std::error_code cause) {
      const std::string message =
          "cannot write the recording " + *options.record + ": " + cause.message();
      complain(message);
      window->tellLasting(message);
    });
    backend.observe(*recording);
  }
  if (played) backend.play(std::move(played));
  const int status = runInWindow(*window, backend);
  if (backend.playbackRefusal()) complain(*backend.playbackRefusal());
  if (!recording) return status;
  // The last run is written while the window is still there to tell a failure.
  recording->waiting();
  return recording->failed() ? recordingFailedStatus : status;
}
