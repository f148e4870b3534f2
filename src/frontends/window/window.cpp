#include "window/window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "png/png_file.h"
#include "window/key_map.h"
#include "window/screenshot.h"
#include "window/video_start.h"
#include "window/window_icon.h"
#include "window/window_manager.h"
#include "window/x11_errors.h"

namespace {

constexpr const char* title = "Mandelbroto funkcijos atvaizdavimas";
constexpr int fallbackRefreshRate = 60;
constexpr Uint64 noticeSeconds = 4;

// The largest whole multiple of the screen that fits the desktop with its decorations.
int windowScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return windowScaleFor(usable.w, usable.h);
}

int buttonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

// Rounded up, so that a wait never ends before the moment and never spins towards it.
int millisecondsUntil(Uint64 moment) {
  const Uint64 now = SDL_GetPerformanceCounter();
  if (moment <= now) return 0;
  const Uint64 ticksPerMillisecond = std::max<Uint64>(1, SDL_GetPerformanceFrequency() / 1000);
  return static_cast<int>((moment - now + ticksPerMillisecond - 1) / ticksPerMillisecond);
}

bool reportError(const char* what) {
  std::fprintf(stderr, "mandelbrot: %s: %s\n", what, SDL_GetError());
  return false;
}

// The pixels the window's image holds as they are painted, so they need no conversion.
bool holdsPaintedPixels(const SDL_Surface& surface) {
  return surface.format->format == SDL_PIXELFORMAT_ARGB8888 ||
         surface.format->format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

std::unique_ptr<Window> Window::open() {
  std::unique_ptr<Window> window(new Window);
  if (!window->create()) return nullptr;
  return window;
}

bool Window::create() {
  // Before SDL, which hands errors on to the handler it found and puts that one back when it
  // closes its connections.
  ignoreWakeupsOfDestroyedWindows();
  if (const std::string failure = startVideo(); !failure.empty()) {
    std::fprintf(stderr, "mandelbrot: %s\n", failure.c_str());
    return false;
  }
  // X11 hands the window's image over in shared memory, far cheaper than drawing it as a
  // texture when OpenGL is a software rasterizer.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  const int scale = windowScale();
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             scale * screenWidth, scale * screenHeight, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return reportError("SDL_CreateWindow");
  setWindowIcon(window_);
  SDL_SetWindowMinimumSize(window_, screenWidth, screenHeight);
  layout_ = layoutFor(scale * screenWidth, scale * screenHeight);
  if (SDL_GetWindowSurface(window_) == nullptr) return reportError("SDL_GetWindowSurface");
  wakeEvent_ = SDL_RegisterEvents(1);
  if (wakeEvent_ == Uint32(-1)) return reportError("SDL_RegisterEvents");
  // The program draws its own pointer, only while the program shows it.
  SDL_ShowCursor(SDL_DISABLE);
  return true;
}

Window::~Window() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

Uint64 Window::framePeriod() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  const bool known = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
  return SDL_GetPerformanceFrequency() / Uint64(known ? mode.refresh_rate : fallbackRefreshRate);
}

Window::End Window::run(LiveBackend& backend, const std::atomic<bool>& systemEnded) {
  backend.onFramePosted([this] { wake(); });
  const Uint64 period = framePeriod();
  Uint64 due = SDL_GetPerformanceCounter();
  while (!systemEnded.load()) {
    // With nothing to show the window sleeps until the next event.
    const bool showing = visible() && (stale_ || framePosted_);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, eventTimeout(showing, due))) {
      do {
        if (!handle(event, backend)) {
          SDL_HideWindow(window_);
          return End::closed;
        }
      } while (SDL_PollEvent(&event));
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    endNoticeWhenDue(now);
    if (visible() && (stale_ || framePosted_) && now >= due) {
      showFrame(backend);
      // After a pause the pace starts afresh instead of catching up.
      due = std::max(due + period, now);
    }
  }
  return End::systemEnded;
}

int Window::eventTimeout(bool showing, Uint64 due) const {
  int timeout = showing ? millisecondsUntil(due) : -1;
  if (noticeEnds_ == 0) return timeout;
  const int untilNoticeEnds = millisecondsUntil(noticeEnds_);
  return timeout < 0 ? untilNoticeEnds : std::min(timeout, untilNoticeEnds);
}

void Window::wake() {
  SDL_Event event{};
  event.type = wakeEvent_;
  SDL_PushEvent(&event);
}

void Window::tellLasting(const std::string& message) {
  {
    const std::lock_guard lock(toldMutex_);
    told_ = message;
  }
  wake();
}

bool Window::handle(const SDL_Event& event, LiveBackend& backend) {
  if (event.type == wakeEvent_) {
    framePosted_ = true;
    takeLastingNotice();
    return true;
  }
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      return handleWindowEvent(event.window);
    case SDL_MOUSEMOTION:
      movePointer(event.motion.x, event.motion.y);
      backend.moveMouse(pointerX_, pointerY_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (const int bit = buttonBit(event.button.button); bit != 0) {
        movePointer(event.button.x, event.button.y);
        backend.changeButton(bit, event.type == SDL_MOUSEBUTTONDOWN, pointerX_, pointerY_);
      }
      break;
    case SDL_KEYDOWN:
      handleKey(event.key, backend);
      break;
    case SDL_TEXTINPUT:
      if (const std::string key = keyTextOfTyped(event.text.text); !key.empty()) {
        backend.typeKey(key);
      }
      break;
    default:
      break;
  }
  return true;
}

bool Window::handleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return false;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The mouse events that follow in the same batch already land in the new layout.
      layout_ = layoutFor(event.data1, event.data2);
      bordersPainted_ = false;
      stale_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      stale_ = true;
      break;
    default:
      break;
  }
  return true;
}

void Window::movePointer(Sint32 windowX, Sint32 windowY) {
  const ScreenPixel pixel = screenPixelAt(layout_, windowX, windowY);
  // The pointer is part of the picture only while the program shows it.
  if (frame_.pointerVisible && !frame_.pointerPlayed &&
      (pixel.x != pointerX_ || pixel.y != pointerY_))
    stale_ = true;
  pointerX_ = pixel.x;
  pointerY_ = pixel.y;
}

void Window::handleKey(const SDL_KeyboardEvent& event, LiveBackend& backend) {
  const KeyUse use =
      pressKey(backend, frontEndKeyOf(event.keysym), keyTextOfKey(event.keysym), event.repeat != 0);
  if (use == KeyUse::fullscreen) toggleFullscreen();
  if (use == KeyUse::pace) togglePace(backend);
  if (use == KeyUse::screenshot) saveScreen();
}

void Window::toggleFullscreen() {
  if (windowedPlace_) return uncoverDisplay();
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_SetWindowFullscreen(window_, 0);
  } else if (desktopFillsDisplay(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    coverDisplay();
  }
}

// With no window manager to carry out the fullscreen state, SDL would take the window to have
// the display's size while the X server leaves it as it was; so the window is moved over the
// whole display here, as a window manager would; the layout follows the size the server then
// reports.
void Window::coverDisplay() {
  SDL_Rect display;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) {
    reportError("SDL_GetDisplayBounds");
    return;
  }
  SDL_Rect windowed;
  SDL_GetWindowPosition(window_, &windowed.x, &windowed.y);
  SDL_GetWindowSize(window_, &windowed.w, &windowed.h);
  windowedPlace_ = windowed;
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  SDL_RaiseWindow(window_);
}

void Window::uncoverDisplay() {
  SDL_SetWindowSize(window_, windowedPlace_->w, windowedPlace_->h);
  SDL_SetWindowPosition(window_, windowedPlace_->x, windowedPlace_->y);
  windowedPlace_.reset();
}

void Window::togglePace(LiveBackend& backend) {
  notify(backend.pace().toggle() == Pace::period ? "period pace" : "full pace");
}

// The screen as the window shows it: the frame it last painted, in that frame's palette.
void Window::saveScreen() {
  try {
    notify(saveScreenshot(frame_, picturesFolder(), std::time(nullptr)).string());
  } catch (const PngWriteError& error) {
    std::fprintf(stderr, "mandelbrot: %s\n", error.what());
    notify(error.what());
  }
}

void Window::notify(const std::string& message) {
  notice_ = message;
  noticeEnds_ = SDL_GetPerformanceCounter() + noticeSeconds * SDL_GetPerformanceFrequency();
  showTitle();
}

void Window::takeLastingNotice() {
  std::string told;
  {
    const std::lock_guard lock(toldMutex_);
    told = std::exchange(told_, "");
  }
  if (told.empty()) return;
  lasting_ = std::move(told);
  showTitle();
}

void Window::endNoticeWhenDue(Uint64 now) {
  if (noticeEnds_ == 0 || now < noticeEnds_) return;
  notice_.clear();
  noticeEnds_ = 0;
  showTitle();
}

void Window::showTitle() {
  std::string shown = title;
  for (const std::string* part : {&lasting_, &notice_})
    if (!part->empty()) shown.append(" - ").append(*part);
  SDL_SetWindowTitle(window_, shown.c_str());
}

// A window that cannot be seen shows nothing and so never reports a frame shown, which also
// holds the colour cycling until it can be seen again.
bool Window::visible() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void Window::showFrame(LiveBackend& backend) {
  if (backend.takeFrame(frame_)) stale_ = true;
  framePosted_ = false;
  if (!stale_) return;
  present();
  backend.frameShown();
}

void Window::present() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const ScreenLayout layout = layoutFor(surface->w, surface->h);
  if (!bordersPainted_ || layout != layout_) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    layout_ = layout;
    bordersPainted_ = true;
  }
  if (SDL_LockSurface(surface) != 0) return;
  paintSurface(*surface);
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
  stale_ = false;
}

void Window::paintSurface(SDL_Surface& surface) {
  const ScreenPixel pointer = frame_.pointerPlayed ? ScreenPixel{frame_.pointerX, frame_.pointerY}
                                                   : ScreenPixel{pointerX_, pointerY_};
  if (holdsPaintedPixels(surface)) {
    paintFrame(frame_, pointer, layout_,
               {static_cast<std::uint32_t*>(surface.pixels),
                surface.pitch / static_cast<int>(sizeof(std::uint32_t)), surface.w, surface.h});
    return;
  }
  // Converted whole, so the black around the screen is painted here as well.
  converted_.assign(static_cast<std::size_t>(surface.w) * static_cast<std::size_t>(surface.h),
                    displayedColour({}));
  paintFrame(frame_, pointer, layout_, {converted_.data(), surface.w, surface.w, surface.h});
  SDL_ConvertPixels(surface.w, surface.h, SDL_PIXELFORMAT_ARGB8888, converted_.data(),
                    surface.w * static_cast<int>(sizeof(std::uint32_t)), surface.format->format,
                    surface.pixels, surface.pitch);
}
