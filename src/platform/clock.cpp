/*
 * Runs the break check before each reading of the backend's clock.
 */
#include "platform/clock.h"

#include "platform/backend.h"
#include "platform/stop.h"

float clockSeconds() {
  checkBreak();
  return backend().clockSeconds();
}
