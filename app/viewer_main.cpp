// The viewer in a desktop window. The system runs on its own thread; the main thread keeps
// the window: it shows the screen, takes in the input and closes the window when the system
// has ended.
//
// mandelbrot [--pace=full|period] [--record FILE] [--play FILE]
//   --pace=period  shows the render at the speed of a PC of the program's era; --pace=full, the
//                  default, as fast as this machine renders. F10 switches it in the window.
//   --record FILE  writes the session to FILE as a replay script while it runs; FILE must not
//                  exist yet (a recording never writes over a file).
//   --play FILE    plays the recording FILE at its pace; the first button or key takes over.
// Exit statuses besides the program's own: 1 the window could not be opened, 2 a wrong command
// line or a refused --play file ("line N: ..."), 4 the --record file could not be created.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "control/program.h"
#include "platform/backend.h"
#include "platform/scripted/recording.h"
#include "platform/scripted/script.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/window.h"

namespace {

constexpr int refusedStatus = 2;
constexpr int recordingFailedStatus = 4;

struct Options {
  Pace pace = Pace::full;
  std::optional<std::string> record, play;
};

std::optional<Options> readOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--pace=full" || arg == "--pace=period") {
      options.pace = arg == "--pace=full" ? Pace::full : Pace::period;
      continue;
    }
    std::optional<std::string>* file = arg == "--record" ? &options.record
                                       : arg == "--play" ? &options.play
                                                         : nullptr;
    if (file == nullptr || file->has_value() || i + 1 == argc) return std::nullopt;
    *file = argv[++i];
  }
  return options;
}

void complain(const std::string& message) {
  std::fprintf(stderr, "mandelbrot: %s\n", message.c_str());
}

std::optional<Script> readRecording(const std::string& name) {
  std::ifstream file(name);
  if (!file) {
    complain("cannot read " + name);
    return std::nullopt;
  }
  try {
    return parseScript(file);
  } catch (const ScriptError& error) {
    complain(name + ": " + error.what());
    return std::nullopt;
  }
}

// Runs the program in the window until it ends or the window is closed.
int runInWindow(Window& window, SdlBackend& backend) {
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
  const std::optional<Options> options = readOptions(argc, argv);
  if (!options) {
    std::fputs("usage: mandelbrot [--pace=full|period] [--record FILE] [--play FILE]\n", stderr);
    return refusedStatus;
  }
  std::optional<Script> played;
  if (options->play && !(played = readRecording(*options->play))) return refusedStatus;
  std::unique_ptr<RecordingWriter> recording;
  if (options->record) {
    try {
      recording = std::make_unique<RecordingWriter>(createRecordingFile(*options->record),
                                                    MANDELBROT_VERSION, std::time(nullptr));
    } catch (const RecordingError& error) {
      complain(error.what());
      return recordingFailedStatus;
    }
  }
  const auto window = Window::open();
  if (!window) {
    // Nothing was recorded, and the file is this run's own.
    if (recording) unlink(options->record->c_str());
    return 1;
  }
  SdlBackend backend;
  backend.pace().set(options->pace);
  if (recording) backend.observe(*recording);
  if (played) backend.play(std::move(*played));
  const int status = runInWindow(*window, backend);
  if (recording && recording->failed())
    complain("the recording " + *options->record +
             " is cut short: it could not be written in full");
  return status;
}
