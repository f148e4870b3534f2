// Whether a render is running: the render tells the services, which tell the front end at
// every poll (PollContext::rendering).
#pragma once

#include "services/poll_context.h"

// Marks the stretch of a render; the program's own thread sets it for as long as it lives.
class RenderRunning {
 public:
  RenderRunning() { pollContextDetail::context.rendering = ++depth_ > 0; }
  ~RenderRunning() { pollContextDetail::context.rendering = --depth_ > 0; }
  RenderRunning(const RenderRunning&) = delete;
  RenderRunning& operator=(const RenderRunning&) = delete;

  static bool now() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};
