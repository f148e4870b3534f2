/*
 * Plays queued mouse readings one per poll, after the hook, then keeps repeating the last one.
 */
#include "support/test_backend.h"

MouseReading TestBackend::pollMouse() {
  ++polls;
  if (onPoll) onPoll(*this);
  if (!readings.empty()) {
    current = readings.front();
    readings.pop_front();
  }
  return current;
}

int runWith(TestBackend& backend, const std::function<void()>& code) {
  return runSystem(backend, code);
}
