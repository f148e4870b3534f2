// The desktop window: shows the screen at the display's pace and passes the mouse and the
// keys to the backend. It lives on the main thread, the only thread that calls SDL.
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>

#include "platform/sdl/sdl_backend.h"

class Window {
 public:
  // Opens the window, or reports SDL's error on standard error and gives nullptr.
  static std::unique_ptr<Window> open();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  enum class End { systemEnded, closed };
  // Shows the frames and hands on the input until the system has ended or the user closes
  // the window; a closed window is hidden at once.
  End run(SdlBackend& backend, const std::atomic<bool>& systemEnded);

 private:
  Window() = default;
  bool create();
  // False when the event closes the window.
  bool handle(const SDL_Event& event, SdlBackend& backend);
  void handleKey(const SDL_KeyboardEvent& event, SdlBackend& backend);
  void present(SdlBackend& backend);
  Uint64 framePeriod() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Frame frame_;
  int pointerX_ = 0, pointerY_ = 0;
};
