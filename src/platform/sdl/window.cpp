/*
 * Drives the desktop window from one loop that draws at the display's refresh rate and, between
 * frames, drains the SDL event queue. Mouse and key events go to the backend, except the break
 * key, which goes straight to the stop request. In the other direction, each present takes the
 * newest posted frame, paints it into a streaming texture with the pointer and lets the renderer
 * scale it up.
 */
#include "platform/sdl/window.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/sdl/frame_image.h"
#include "platform/sdl/key_map.h"
#include "platform/stop.h"

namespace {

constexpr const char* title = "Mandelbroto funkcijos atvaizdavimas";
constexpr int fallbackRefreshRate = 60;

// The largest whole multiple of the screen that fits the desktop, at least the screen itself.
int windowScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  // Whole-number division drops the remainder: room for 3.9 screen widths and 2.5 heights gives 2.
  // A desktop smaller than the screen would give 0, which the outer max raises to 1.
  return std::max(1, std::min(usable.w / screenWidth, usable.h / screenHeight));
}

// The mouse position of an event, in screen pixels; the renderer's logical size has already
// scaled it, and over the black border it lies past the screen's edge.
int clampX(Sint32 x) {
  return std::clamp(static_cast<int>(x), 0, screenWidth - 1);
}
int clampY(Sint32 y) {
  return std::clamp(static_cast<int>(y), 0, screenHeight - 1);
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
  // With 1,000,000 ticks to the millisecond, a moment 16,666,667 ticks away gives 17. The early
  // return for a past moment also keeps the unsigned subtraction from wrapping.
  if (moment <= now) return 0;
  const Uint64 ticksPerMillisecond = std::max<Uint64>(1, SDL_GetPerformanceFrequency() / 1000);
  return static_cast<int>((moment - now + ticksPerMillisecond - 1) / ticksPerMillisecond);
}

bool reportError(const char* what) {
  std::fprintf(stderr, "mandelbrot: %s: %s\n", what, SDL_GetError());
  return false;
}

}  // namespace

std::unique_ptr<Window> Window::open() {
  std::unique_ptr<Window> window(new Window);
  // If create fails midway, the destructor releases whatever was made so far, which is why it
  // tests each pointer.
  if (!window->create()) return nullptr;
  return window;
}

bool Window::create() {
  // The hint is read when a texture is created, so it has to be set before that; "0" selects
  // nearest-pixel scaling, which keeps the pixels sharp.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return reportError("SDL_Init");
  const int scale = windowScale();
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             scale * screenWidth, scale * screenHeight, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return reportError("SDL_CreateWindow");
  SDL_SetWindowMinimumSize(window_, screenWidth, screenHeight);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) return reportError("SDL_CreateRenderer");
  SDL_RenderSetLogicalSize(renderer_, screenWidth, screenHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               screenWidth, screenHeight);
  if (texture_ == nullptr) return reportError("SDL_CreateTexture");
  // The program draws its own pointer, only while the program shows it.
  SDL_ShowCursor(SDL_DISABLE);
  return true;
}

Window::~Window() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

Uint64 Window::framePeriod() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // The mode is filled only on success, so that is tested first; SDL gives a rate of 0 for
  // unknown, which would otherwise become the divisor.
  const bool known = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
  return SDL_GetPerformanceFrequency() / Uint64(known ? mode.refresh_rate : fallbackRefreshRate);
}

Window::End Window::run(SdlBackend& backend, const std::atomic<bool>& systemEnded) {
  const Uint64 period = framePeriod();
  Uint64 due = SDL_GetPerformanceCounter();
  while (!systemEnded.load()) {
    const Uint64 now = SDL_GetPerformanceCounter();
    // With a period of 16, a frame due at 100 and begun at 105 sets the next to 116; one begun at
    // 150 sets it to 150, so a single frame follows at once.
    if (now >= due) {
      present(backend);
      // After a stall the pace starts afresh instead of catching up.
      due = std::max(due + period, now);
    }
    SDL_Event event;
    // A timeout leads back to the check of systemEnded, so the end is noticed within about a frame
    // even without input.
    if (!SDL_WaitEventTimeout(&event, millisecondsUntil(due))) continue;
    do {
      if (!handle(event, backend)) {
        SDL_HideWindow(window_);
        return End::closed;
      }
    } while (SDL_PollEvent(&event));
  }
  return End::systemEnded;
}

bool Window::handle(const SDL_Event& event, SdlBackend& backend) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      return event.window.event != SDL_WINDOWEVENT_CLOSE;
    case SDL_MOUSEMOTION:
      pointerX_ = clampX(event.motion.x);
      pointerY_ = clampY(event.motion.y);
      backend.moveMouse(pointerX_, pointerY_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (const int bit = buttonBit(event.button.button); bit != 0) {
        pointerX_ = clampX(event.button.x);
        pointerY_ = clampY(event.button.y);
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

void Window::handleKey(const SDL_KeyboardEvent& event, SdlBackend& backend) {
  if (isBreakKey(event.keysym)) {
    // A held key must not break the closing prompt of the first break.
    if (event.repeat == 0) requestBreak();
    return;
  }
  if (const std::string key = keyTextOfKey(event.keysym); !key.empty()) backend.typeKey(key);
}

void Window::present(SdlBackend& backend) {
  // With no new copy, frame_ keeps the last one, and it is painted again so that the pointer still
  // follows the mouse.
  backend.takeFrame(frame_);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    // The pitch counts bytes, while the painter is given 32-bit pixels: 2560 becomes 640.
    paintFrame(frame_, pointerX_, pointerY_, static_cast<std::uint32_t*>(pixels),
               pitch / static_cast<int>(sizeof(std::uint32_t)));
    SDL_UnlockTexture(texture_);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  backend.requestFrame();
}
