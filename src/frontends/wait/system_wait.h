// How the system's thread waits for its front end, which wakes it when it has something for it:
// the live backend's sleeps between polls and the period pace's waits. Each build has one of
// two: with threads the system blocks until the front end's thread wakes it (threads/); in a
// page without threads the system and the page share the browser's one thread, and each wait
// hands the browser its turn instead (page_turns/).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class SystemWait {
 public:
  using Clock = std::chrono::steady_clock;

  // Returns once done() holds, or the time has come; done is asked first and after each wake.
  void waitUntil(Clock::time_point due, const std::function<bool()>& done);
  void wait(const std::function<bool()>& done);
  // Called by the front end after it has changed what done() looks at.
  void wake();
  // Lets the front end draw and take input now. A front end on a thread of its own does that
  // anyway, so this is nothing there.
  void letFrontEndRun();

 private:
  // The waits with threads block on these; the page's waits have no use for them.
  std::mutex mutex_;
  std::condition_variable wake_;
};
