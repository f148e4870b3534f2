// How the system's thread waits for the window, which wakes it when it has something for it.
// With threads the system blocks; in a page without threads the system and the page share the
// browser's one thread, and each wait gives the browser its turn instead.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class WindowWait {
 public:
  using Clock = std::chrono::steady_clock;

  // Returns once done() holds, or the time has come; done is asked first and after each wake.
  void waitUntil(Clock::time_point due, const std::function<bool()>& done);
  void wait(const std::function<bool()>& done);
  // Called by the window after it has changed what done() looks at.
  void wake();
  // Lets the window draw and take input now. A window on a thread of its own does that
  // anyway, so this is nothing there.
  void letWindowRun();

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
};
