// The system's waits with threads: it blocks until the window's thread wakes it.
#include "platform/sdl/window_wait.h"

void WindowWait::waitUntil(Clock::time_point due, const std::function<bool()>& done) {
  std::unique_lock lock(mutex_);
  wake_.wait_until(lock, due, done);
}

void WindowWait::wait(const std::function<bool()>& done) {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, done);
}

void WindowWait::wake() {
  // Passing through the mutex orders the window's change before a waiter's last look at it.
  { const std::lock_guard lock(mutex_); }
  wake_.notify_all();
}

void WindowWait::letWindowRun() {}
