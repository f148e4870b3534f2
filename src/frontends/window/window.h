// The desktop window: shows the screen at the display's pace and passes the mouse and the
// keys to the backend. It lives on the main thread, the only thread that calls SDL.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "live/frame_image.h"
#include "live/live_backend.h"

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
  End run(LiveBackend& backend, const std::atomic<bool>& systemEnded);
  // Ends the window's wait for events, from any thread: a frame has been posted, or the
  // system has ended.
  void wake();
  // Puts the message in the title for as long as the window is open, from any thread: what
  // the user must not miss, such as a recording that could not be written. The window's own
  // notices come and go after it.
  void tellLasting(const std::string& message);

 private:
  Window() = default;
  bool create();
  // False when the event closes the window.
  bool handle(const SDL_Event& event, LiveBackend& backend);
  bool handleWindowEvent(const SDL_WindowEvent& event);
  void handleKey(const SDL_KeyboardEvent& event, LiveBackend& backend);
  void movePointer(Sint32 windowX, Sint32 windowY);
  void toggleFullscreen();
  void coverDisplay();
  void uncoverDisplay();
  void togglePace(LiveBackend& backend);
  void saveScreen();
  // A few seconds of the message in the title, after the program's name.
  void notify(const std::string& message);
  void takeLastingNotice();
  void showTitle();
  // How long the wait for events may last: until the next frame is due, if one is to be shown,
  // and until the title's notice ends; -1 for ever.
  int eventTimeout(bool showing, Uint64 due) const;
  void endNoticeWhenDue(Uint64 now);
  bool visible() const;
  // Shows the latest frame, or the one shown before when only the window changed.
  void showFrame(LiveBackend& backend);
  void present();
  void paintSurface(SDL_Surface& surface);
  Uint64 framePeriod() const;

  SDL_Window* window_ = nullptr;
  Uint32 wakeEvent_ = 0;
  Frame frame_;
  // The window's pixels in 0xAARRGGBB, for a window whose pixels are in another format.
  std::vector<std::uint32_t> converted_;
  ScreenLayout layout_;
  // A frame has been posted and not yet taken.
  bool framePosted_ = false;
  // The window does not show frame_ and the pointer as they are.
  bool stale_ = true;
  // The black around the screen has been painted since the window took its size.
  bool bordersPainted_ = false;
  int pointerX_ = 0, pointerY_ = 0;
  // Where the window lay before it was made to cover the display itself; empty while it has not.
  std::optional<SDL_Rect> windowedPlace_;
  // The title: the program's name, the lasting notice and the notice of the moment.
  std::string lasting_, notice_;
  // When the notice of the moment ends; 0 while there is none.
  Uint64 noticeEnds_ = 0;
  // A lasting notice told from another thread, until the window takes it.
  std::mutex toldMutex_;
  std::string told_;
};
