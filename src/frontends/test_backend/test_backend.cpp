#include "test_backend/test_backend.h"

#include "services/stop.h"

MouseReading TestBackend::pollMouse() {
  if (++polls > pollLimit) endProgram(pollLimitStatus);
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
