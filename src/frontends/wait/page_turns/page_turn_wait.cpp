// The system's waits in a page without threads. The system runs on the browser's own thread,
// so each wait hands the browser its turn: Emscripten's Asyncify puts the system's stack aside
// and takes it up again once the page wakes it or the time is up. Meanwhile the page draws its
// frames and calls into the backend with its input, which never waits.
#include <emscripten.h>

#include "wait/system_wait.h"

namespace {

// Sleeps until Module.wakeSystem is called or the milliseconds have passed; below zero, with no
// time limit. Zero is the browser's next turn, which a message to the page itself gives without
// the clamping of a timer's.
// The JavaScript is left as it is written.
// clang-format off
EM_ASYNC_JS(void, sleepUntilWoken, (double milliseconds), {
  await new Promise(resolve => {
    let timer = 0;
    const done = () => {
      if (Module.wakeSystem === done) Module.wakeSystem = null;
      clearTimeout(timer);
      resolve();
    };
    Module.wakeSystem = done;
    if (milliseconds === 0) {
      const channel = new MessageChannel();
      channel.port1.onmessage = done;
      channel.port2.postMessage(0);
    } else if (milliseconds > 0) {
      timer = setTimeout(done, milliseconds);
    }
  });
});
// clang-format on

EM_JS(void, wakeSystem, (), {
  if (Module.wakeSystem) Module.wakeSystem();
});

}  // namespace

void SystemWait::waitUntil(Clock::time_point due, const std::function<bool()>& done) {
  while (!done()) {
    const auto left = due - Clock::now();
    if (left <= Clock::duration::zero()) return;
    sleepUntilWoken(std::chrono::duration<double, std::milli>(left).count());
  }
}

void SystemWait::wait(const std::function<bool()>& done) {
  while (!done()) sleepUntilWoken(-1);
}

void SystemWait::wake() {
  wakeSystem();
}

void SystemWait::letFrontEndRun() {
  sleepUntilWoken(0);
}
