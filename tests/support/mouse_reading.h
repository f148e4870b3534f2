// One mouse poll as the program makes it, read back as whole numbers, for the tests of the
// backends that answer it.
#pragma once

#include <array>

#include "services/mouse.h"

using Reading = std::array<int, 3>;  // buttons, x, y

inline Reading poll() {
  float buttons = 0, x = 0, y = 0;
  mouseStatus(buttons, x, y);
  return {static_cast<int>(buttons), static_cast<int>(x), static_cast<int>(y)};
}
