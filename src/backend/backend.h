// What a front end supplies to the services: the raw mouse, the keyboard buffer, the clock and
// the moments at which it may show the screen. A backend is installed for the whole run of the
// program by runSystem.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct MouseReading {
  int buttons = 0;  // 1 left, 2 right, 4 middle
  int x = 0, y = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // One poll of the mouse (driver function 3). Backends also show the screen and take in
  // their input here.
  virtual MouseReading pollMouse() = 0;
  // The next key from the keyboard buffer, "" when none is waiting.
  virtual std::string takeKey() = 0;
  virtual void flushKeys() = 0;
  virtual float clockSeconds() = 0;
  // The short pause of the closing prompt after a break or a failure.
  virtual void pauseBriefly() = 0;
  // A stop report, also given outside the screen (standard error).
  virtual void reportStop(std::string_view report) = 0;
};

// The installed backend; only services call it.
Backend& backend();

// Runs the program entry with this backend from a fresh display and mouse and returns the
// exit status the program ended with. The screen is left as the program left it; giving the
// display back (closing the window) is the backend's part.
int runSystem(Backend& backend, const std::function<void()>& programEntry);
