// The viewer in a web page. The system runs on a thread of its own; the page's script, on the
// browser's main thread, calls the functions below to draw the frames and hand on the input,
// and is told when the system has ended. Starting it again gives a fresh program in the same
// page. Built without threads, the system runs on the browser's thread between the page's
// turns, which its waits give the browser, and renders with the engine that needs no workers.
#include <emscripten.h>

#include <functional>
#include <memory>
#include <thread>

#include "control/program.h"
#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/web/page.h"
#include "render/render_engine.h"

namespace {

struct Run {
  SdlBackend backend;
  Page page{backend};
};
// Kept until the program is started again, when the system thread no longer uses it.
std::unique_ptr<Run> run;

// Runs on the system's thread. The page learns of a frame or of the end only through
// calls queued to the main thread, which never waits for the system.
void runOnSystemThread(SdlBackend& backend) {
  backend.onFramePosted([] { MAIN_THREAD_ASYNC_EM_ASM({ Module.framePosted(); }); });
  const int status = runSystem(backend, programEntry);
  MAIN_THREAD_ASYNC_EM_ASM({ Module.systemEnded($0); }, status);
}

}  // namespace

extern "C" {

// Starts the program, or starts it again once it has ended. The thread is not joined: the
// browser's main thread must never wait, and the end was the thread's last use of the run.
EMSCRIPTEN_KEEPALIVE void webStart() {
  run = std::make_unique<Run>();
#ifdef __EMSCRIPTEN_PTHREADS__
  std::thread(runOnSystemThread, std::ref(run->backend)).detach();
#else
  // Returns to the page at the system's first wait.
  renderEngine = RenderEngine::reference;
  runOnSystemThread(run->backend);
#endif
}

// Places the canvas for a browser window of this size in device pixels.
EMSCRIPTEN_KEEPALIVE void webResize(int width, int height) {
  const ScreenLayout l = run->page.resize(width, height);
  EM_ASM({ Module.placeCanvas($0, $1, $2); }, l.scale, l.left, l.top);
}

EMSCRIPTEN_KEEPALIVE bool webMovePointer(int x, int y) {
  return run->page.movePointer(x, y);
}

EMSCRIPTEN_KEEPALIVE bool webChangeButton(int button, bool down, int x, int y) {
  return run->page.changeButton(button, down, x, y);
}

// What the key is for: 0 the browser, 1 the program, 2 the break key, 3 full screen.
EMSCRIPTEN_KEEPALIVE int webPressKey(const char* code, const char* key, int modifiers,
                                     bool repeated) {
  const PageKey pressed{code, key, (modifiers & 1) != 0, (modifiers & 2) != 0,
                        (modifiers & 4) != 0};
  return static_cast<int>(run->page.pressKey(pressed, repeated));
}

EMSCRIPTEN_KEEPALIVE void webLoseImage() {
  run->page.lose();
}

// At an animation frame: the canvas draws the image when it does not show it yet.
EMSCRIPTEN_KEEPALIVE void webShowFrame() {
  if (!run->page.showFrame()) return;
  EM_ASM({ Module.drawImage(HEAPU8.subarray($0, $0 + $1)); }, run->page.image(),
         screenWidth * screenHeight * 4);
}

}  // extern "C"

int main() {
  // The page starts the program once it has set up the canvas.
  return 0;
}
