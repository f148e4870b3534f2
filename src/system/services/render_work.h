// The work a render has done, in iterations of the reference walk: the iteration counts of the
// pixels it has evaluated, whichever engine counted them. The render tells the services, and
// the front end has the work since the poll before at every poll (PollContext::renderWork); the
// system itself never looks at it.
#pragma once

#include <cstdint>

#include "services/poll_context.h"

// Kept on the program's own thread, like RenderRunning.
class RenderWork {
 public:
  static void add(std::int64_t iterations) { pollContextDetail::context.renderWork += iterations; }
  // The iterations done since the last poll or the last take.
  static std::int64_t take() {
    const std::int64_t done = pollContextDetail::context.renderWork;
    pollContextDetail::context.renderWork = 0;
    return done;
  }
};
