// Whether a render is running. The render polls the mouse at every block only to notice the
// user, so those polls must come back at once; every other poll is a wait for the user, in
// which a backend may sleep until the next input instead of spinning.
#pragma once

// Marks the stretch of a render; the program's own thread sets it for as long as it lives.
class RenderRunning {
 public:
  RenderRunning() { ++depth_; }
  ~RenderRunning() { --depth_; }
  RenderRunning(const RenderRunning&) = delete;
  RenderRunning& operator=(const RenderRunning&) = delete;

  static bool now() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};
