/*
 * Reads the backend's clock, after checkBreak has had its turn.
 */
#include "services/clock.h"

#include "services/run_system.h"
#include "services/stop.h"

float clockSeconds() {
  checkBreak();
  return backend().clockSeconds();
}
