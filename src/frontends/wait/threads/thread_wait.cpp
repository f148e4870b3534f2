// The system's waits with threads: it blocks until the front end's thread wakes it.
#include "wait/system_wait.h"

void SystemWait::waitUntil(Clock::time_point due, const std::function<bool()>& done) {
  std::unique_lock lock(mutex_);
  wake_.wait_until(lock, due, done);
}

void SystemWait::wait(const std::function<bool()>& done) {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, done);
}

void SystemWait::wake() {
  // Passing through the mutex orders the front end's change before a waiter's last look at it.
  { const std::lock_guard lock(mutex_); }
  wake_.notify_all();
}

void SystemWait::letFrontEndRun() {}
