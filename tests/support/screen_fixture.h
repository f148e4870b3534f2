// Runs test code with the screen set up as the program sets it up, and the default view.
#pragma once

#include <functional>

#include "support/test_backend.h"

// The 640 x 480 screen with its 80 x 60 grid, the default parameters, then the code.
int onFreshScreen(TestBackend& backend, const std::function<void()>& code);
