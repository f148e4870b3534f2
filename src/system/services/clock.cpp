#include "services/clock.h"

#include "backend/backend.h"
#include "services/stop.h"

float clockSeconds() {
  checkBreak();
  return backend().clockSeconds();
}

float clockValue(std::int64_t milliseconds) {
  return static_cast<float>(static_cast<double>(milliseconds) / 1000);
}
