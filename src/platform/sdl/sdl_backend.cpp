#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/mouse.h"
#include "platform/stop.h"

namespace {

bool sameReading(const MouseReading& a, const MouseReading& b) {
  return a.buttons == b.buttons && a.x == b.x && a.y == b.y;
}

}  // namespace

MouseReading SdlBackend::pollMouse() {
  // A palette change waits for the next frame, which paces the colour cycling to the display.
  if (screen.palette != sharedPalette_) waitForFrameRequest();
  const unsigned requests = requests_.load(std::memory_order_acquire);
  if (requests == 0) return polled_;
  if (requests & closed) requestQuit();
  if (requests & frameWanted) shareFrame();
  if (requests & mouseChanged) takeMouseState();
  return polled_;
}

void SdlBackend::waitForFrameRequest() {
  for (unsigned requests = requests_.load(); (requests & (frameWanted | closed)) == 0;
       requests = requests_.load()) {
    requests_.wait(requests);
  }
}

void SdlBackend::shareFrame() {
  const std::lock_guard lock(mutex_);
  std::copy(screen.pixels.begin(), screen.pixels.end(), shared_.pixels.begin());
  shared_.palette = screen.palette;
  sharedPalette_ = screen.palette;
  shared_.pointerVisible = pointerVisible();
  frameShared_ = true;
  requests_.fetch_and(~unsigned{frameWanted});
}

void SdlBackend::takeMouseState() {
  const std::lock_guard lock(mutex_);
  if (buttonChanges_.empty()) {
    polled_ = mouse_;
  } else {
    polled_ = buttonChanges_.front();
    buttonChanges_.pop_front();
  }
  if (buttonChanges_.empty() && sameReading(polled_, mouse_)) {
    requests_.fetch_and(~unsigned{mouseChanged});
  }
}

std::string SdlBackend::takeKey() {
  const std::lock_guard lock(mutex_);
  return keys_.take();
}

void SdlBackend::flushKeys() {
  const std::lock_guard lock(mutex_);
  keys_.clear();
}

float SdlBackend::clockSeconds() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto second = floor<seconds>(now);
  const std::time_t time = system_clock::to_time_t(second);
  std::tm local{};
  localtime_r(&time, &local);
  const auto hundredths = duration_cast<milliseconds>(now - second).count() / 10;
  const int wholeSeconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return static_cast<float>(wholeSeconds) + static_cast<float>(hundredths) / 100.0f;
}

void SdlBackend::pauseBriefly() {
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

void SdlBackend::reportStop(std::string_view report) {
  std::fwrite(report.data(), 1, report.size(), stderr);
  std::fflush(stderr);
}

void SdlBackend::markMouseChanged() {
  request(mouseChanged);
}

void SdlBackend::request(Request what) {
  requests_.fetch_or(what, std::memory_order_release);
  requests_.notify_all();
}

void SdlBackend::moveMouse(int x, int y) {
  const std::lock_guard lock(mutex_);
  mouse_.x = x;
  mouse_.y = y;
  markMouseChanged();
}

void SdlBackend::changeButton(int button, bool down, int x, int y) {
  const std::lock_guard lock(mutex_);
  mouse_.buttons = down ? mouse_.buttons | button : mouse_.buttons & ~button;
  mouse_.x = x;
  mouse_.y = y;
  buttonChanges_.push_back(mouse_);
  markMouseChanged();
}

void SdlBackend::typeKey(std::string_view key) {
  const std::lock_guard lock(mutex_);
  keys_.push(key);
}

void SdlBackend::requestFrame() {
  request(frameWanted);
}

void SdlBackend::takeFrame(Frame& frame) {
  const std::lock_guard lock(mutex_);
  if (!frameShared_) return;
  std::swap(frame, shared_);
  frameShared_ = false;
}

void SdlBackend::windowClosed() {
  request(closed);
}
