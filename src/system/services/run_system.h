// A run of the program over a front end's backend: how the mains and the tests start it.
#pragma once

#include <functional>

#include "backend/backend.h"

// Runs the program entry with this backend from a fresh display and mouse and returns the
// exit status the program ended with. The screen is left as the program left it; giving the
// display back (closing the window) is the backend's part.
int runSystem(Backend& backend, const std::function<void()>& programEntry);

// The installed backend; only services call it.
Backend& backend();
