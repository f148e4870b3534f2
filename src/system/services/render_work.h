// The work a render has done, in iterations of the reference walk: the iteration counts of the
// pixels it has evaluated, whichever engine counted them. The render tells the services, and
// the mouse driver hands the front end the work since the poll before at every poll
// (PollContext::renderWork); the system itself never looks at it.
#pragma once

#include <cstdint>

// Kept on the program's own thread, like RenderRunning.
class RenderWork {
 public:
  static void add(std::int64_t iterations) { done_ += iterations; }
  // The iterations done since the last take.
  static std::int64_t take() {
    const std::int64_t done = done_;
    done_ = 0;
    return done;
  }

 private:
  static inline std::int64_t done_ = 0;
};
