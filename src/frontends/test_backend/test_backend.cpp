/*
 * Answers polls from a queue the hook may refill first, repeating the last reading, until the
 * count passes the limit.
 */
#include "test_backend/test_backend.h"

PollAnswer TestBackend::pollMouse(const PollContext& pollContext) {
  PollAnswer answer;
  if (++polls > pollLimit) {
    answer.endStatus = pollLimitStatus;
    return answer;
  }
  context = &pollContext;
  if (onPoll) onPoll(*this);
  context = nullptr;
  if (!readings.empty()) {
    current = readings.front();
    readings.pop_front();
  }
  answer.mouse = current;
  return answer;
}
