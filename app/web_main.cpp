// The viewer in a web page. The system runs on a thread of its own; the page's script, on the
// browser's main thread, calls the functions below to draw the frames and hand on the input,
// and is told when the system has ended. Starting it again gives a fresh program in the same
// page. Built without threads, the system runs on the browser's thread between the page's
// turns, which its waits give the browser, and the fast engine counts on that thread too.
// Every run is recorded in memory from its start, for the page to download; where the memory
// cannot grow the recording stops on its last whole line and the page says so. A run may play a
// recording first, which the user's first button or key takes over.
#include <emscripten.h>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "control/program.h"
#include "live/live_backend.h"
#include "page/page.h"
#include "script/recording.h"
#include "script/script.h"
#include "services/run_system.h"
#include "services/screen.h"
#include "wait/system_wait.h"

namespace {

struct Run {
  MemoryRecording recording;
  RecordingWriter writer{recording, MANDELBROT_VERSION, std::time(nullptr)};
  SystemWait wait;
  LiveBackend backend{wait};
  Page page{backend};
};
// Kept until the program is started again, when the system thread no longer uses it.
std::unique_ptr<Run> run;

// A recording chosen in the page, read as a script, which the next run plays.
std::optional<Script> toPlay;

// Runs on the system's thread. The page learns of a frame or of the end only through
// calls queued to the main thread, which never waits for the system. The recording is
// written up to the last poll before the end is told.
void runOnSystemThread(Run& r) {
  r.backend.onFramePosted([] { MAIN_THREAD_ASYNC_EM_ASM({ Module.framePosted(); }); });
  const int status = runSystem(r.backend, programEntry);
  r.writer.waiting();
  MAIN_THREAD_ASYNC_EM_ASM({ Module.systemEnded($0); }, status);
}

}  // namespace

extern "C" {

// Starts the program, or starts it again once it has ended, playing the recording read last
// if there is one. The thread is not joined: the browser's main thread must never wait, and
// the end was the thread's last use of the run.
EMSCRIPTEN_KEEPALIVE void webStart() {
  run = std::make_unique<Run>();
  // Told on the system's thread, which writes the recording; the cause is always the memory.
  run->writer.onFailure(
      [](std::error_code) { MAIN_THREAD_ASYNC_EM_ASM({ Module.recordingFailed(); }); });
  run->backend.observe(run->writer);
  if (toPlay) run->backend.play(*std::exchange(toPlay, std::nullopt));
#ifdef __EMSCRIPTEN_PTHREADS__
  std::thread(runOnSystemThread, std::ref(*run)).detach();
#else
  // Returns to the page at the system's first wait.
  runOnSystemThread(*run);
#endif
}

// Ends the running program at its next poll, as a closed window does.
EMSCRIPTEN_KEEPALIVE void webEnd() {
  run->backend.windowClosed();
}

// Reads the recording the page has chosen, Module.chosenBytes of this many bytes, for the
// next start to play: gives "" when it is a script, else what is wrong ("line N: ...").
EMSCRIPTEN_KEEPALIVE const char* webReadRecording(int size) {
  static std::string refusal;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  EM_ASM({ HEAPU8.set(Module.chosenBytes, $0); }, bytes.data());
  try {
    toPlay = parseScript(bytes);
    refusal.clear();
  } catch (const ScriptError& error) {
    toPlay.reset();
    refusal = error.what();
  }
  return refusal.c_str();
}

// Hands the page the running program's recording so far, a replay script, to download. The
// page's copy is its own: the heap it comes from is shared with the system's threads.
EMSCRIPTEN_KEEPALIVE void webDownloadRecording() {
  const std::string text = run->recording.text();
  EM_ASM({ Module.downloadRecording(new Uint8Array(HEAPU8.subarray($0, $0 + $1))); }, text.data(),
         text.size());
}

// Hands the page the running program's recording so far, for the link that plays it.
EMSCRIPTEN_KEEPALIVE void webShareRecording() {
  const std::string text = run->recording.text();
  EM_ASM({ Module.shareRecording(new Uint8Array(HEAPU8.subarray($0, $0 + $1))); }, text.data(),
         text.size());
}

// Sets the render's pace: period when true, else full.
EMSCRIPTEN_KEEPALIVE void webSetPace(bool period) {
  run->backend.pace().set(period ? Pace::period : Pace::full);
}

// Hands the page the screen as the canvas shows it, an indexed PNG file, to download.
EMSCRIPTEN_KEEPALIVE void webDownloadScreen() {
  const std::string png = run->page.screenPng();
  EM_ASM({ Module.downloadScreen(new Uint8Array(HEAPU8.subarray($0, $0 + $1))); }, png.data(),
         png.size());
}

// Places the canvas in this area of the browser window, in device pixels.
EMSCRIPTEN_KEEPALIVE void webResize(int left, int top, int width, int height) {
  const PageArea c = run->page.resize({left, top, width, height});
  EM_ASM({ Module.placeCanvas($0, $1, $2, $3); }, c.left, c.top, c.width, c.height);
}

EMSCRIPTEN_KEEPALIVE bool webMovePointer(int x, int y) {
  return run->page.movePointer(x, y);
}

EMSCRIPTEN_KEEPALIVE bool webChangeButton(int button, bool down, int x, int y) {
  return run->page.changeButton(button, down, x, y);
}

// What the key is for (KeyUse): 0 the browser, 1 the program, 2 the break key, 3 full screen,
// 4 the pace, 5 the screenshot, 6 the film, 7 a repeat of one of the page's own keys, which does
// nothing.
EMSCRIPTEN_KEEPALIVE int webPressKey(const char* code, const char* key, int modifiers,
                                     bool repeated) {
  const PageKey pressed{code, key, (modifiers & 1) != 0, (modifiers & 2) != 0,
                        (modifiers & 4) != 0};
  return static_cast<int>(run->page.pressKey(pressed, repeated));
}

EMSCRIPTEN_KEEPALIVE void webLoseImage() {
  run->page.lose();
}

// At an animation frame: the canvas draws the image when it does not show it yet, and the
// page shows whether a recording plays.
EMSCRIPTEN_KEEPALIVE void webShowFrame() {
  if (!run->page.showFrame()) return;
  EM_ASM({ Module.drawImage(HEAPU8.subarray($0, $0 + $1), $2); }, run->page.image(),
         screenWidth * screenHeight * 4, run->page.playing());
}

}  // extern "C"

int main() {
  // The page starts the program once it has set up the canvas.
  return 0;
}
