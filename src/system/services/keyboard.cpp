/*
 * Hands over one waiting key after acting on a pending break or quit.
 */
#include "services/keyboard.h"

#include "services/run_system.h"
#include "services/stop.h"

std::string readKey() {
  checkBreak();
  return backend().takeKey();
}
