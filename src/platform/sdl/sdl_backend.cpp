#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/mouse.h"
#include "platform/render_running.h"
#include "platform/render_work.h"
#include "platform/stop.h"

namespace {

bool sameReading(const MouseReading& a, const MouseReading& b) {
  return a.buttons == b.buttons && a.x == b.x && a.y == b.y;
}

}  // namespace

SdlBackend::SdlBackend(IdleWaits idleWaits) : idleWaits_(idleWaits) {}

MouseReading SdlBackend::pollMouse() {
  paceRender();
  if (screen.palette != lastPosted_.palette) {
    // A palette change waits until the window has shown the previous frame, which paces the
    // colour cycling to the display.
    waitForFrameShown();
    postFrame();
  } else if (RenderRunning::now() || (requests_.load(std::memory_order_acquire) & input) != 0) {
    busy_ = true;
    if (lookDue(framePeriod)) postFrame();
  } else {
    postBeforeSleeping();
    waitForInput();
  }
  const unsigned requests = requests_.load(std::memory_order_acquire) & input;
  if (requests == 0) return polled_;
  busy_ = true;
  if (requests & closed) requestQuit();
  if (requests & (keyTyped | breakPressed)) clear(keyTyped | breakPressed);
  if (requests & mouseChanged) takeMouseState();
  return polled_;
}

// The window gets what the program has drawn since its last poll. A program that waits in a
// loop of polls draws only what input or the clock tells it to, so without either since its
// last sleep its screen is looked at only now and then, for safety's sake.
void SdlBackend::postBeforeSleeping() {
  if (busy_ || lookDue(clockRead_ ? framePeriod : patientPeriod)) postFrame();
  busy_ = clockRead_ = false;
}

void SdlBackend::waitForInput() {
  const auto now = std::chrono::steady_clock::now();
  const bool watchingClock = now - lastClockRead_ < std::chrono::seconds(1);
  const auto longest = watchingClock ? idleWaits_.watchingClock : idleWaits_.otherwise;
  std::unique_lock lock(wakeMutex_);
  wake_.wait_for(lock, longest, [this] { return (requests_.load() & input) != 0; });
}

void SdlBackend::waitForFrameShown() {
  std::unique_lock lock(wakeMutex_);
  wake_.wait(lock, [this] { return (requests_.load() & (frameWanted | closed)) != 0; });
}

// The render polls thousands of times a picture; it is enough to look at the screen once a
// frame.
bool SdlBackend::lookDue(std::chrono::milliseconds period) {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastLook_ < period) return false;
  lastLook_ = now;
  return true;
}

bool SdlBackend::screenChanged() const {
  return pointerVisible() != lastPosted_.pointerVisible || screen.palette != lastPosted_.palette ||
         !std::equal(screen.pixels.begin(), screen.pixels.end(), lastPosted_.pixels.begin());
}

// An unchanged screen is not posted again, so an idle window has nothing to show.
void SdlBackend::postFrame() {
  if (!screenChanged()) return;
  std::copy(screen.pixels.begin(), screen.pixels.end(), lastPosted_.pixels.begin());
  lastPosted_.palette = screen.palette;
  lastPosted_.pointerVisible = pointerVisible();
  clear(frameWanted);
  {
    const std::lock_guard lock(mutex_);
    posted_.pixels = lastPosted_.pixels;
    posted_.palette = lastPosted_.palette;
    posted_.pointerVisible = lastPosted_.pointerVisible;
    framePending_ = true;
  }
  if (framePosted_) framePosted_();
}

void SdlBackend::takeMouseState() {
  const std::lock_guard lock(mutex_);
  if (buttonChanges_.empty()) {
    polled_ = mouse_;
  } else {
    polled_ = buttonChanges_.front();
    buttonChanges_.pop_front();
  }
  if (buttonChanges_.empty() && sameReading(polled_, mouse_)) clear(mouseChanged);
}

// At the period pace the render's work since the last poll takes its time before this poll
// looks at the input, the pixels drawn so far on show.
void SdlBackend::paceRender() {
  const auto due = pace_.dueAfter(RenderWork::take(), std::chrono::steady_clock::now());
  if (!due) return;
  postFrame();
  pace_.waitUntil(*due);
}

std::string SdlBackend::takeKey() {
  const std::lock_guard lock(mutex_);
  std::string key = keys_.take();
  if (!key.empty()) busy_ = true;
  return key;
}

void SdlBackend::flushKeys() {
  const std::lock_guard lock(mutex_);
  keys_.clear();
}

float SdlBackend::clockSeconds() {
  using namespace std::chrono;
  clockRead_ = true;
  lastClockRead_ = steady_clock::now();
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

void SdlBackend::request(Request what) {
  requests_.fetch_or(what, std::memory_order_release);
  // Passing through the mutex orders the request before a sleeping poll's last look at it.
  { const std::lock_guard lock(wakeMutex_); }
  wake_.notify_all();
}

void SdlBackend::clear(unsigned what) {
  requests_.fetch_and(~what);
}

void SdlBackend::moveMouse(int x, int y) {
  const std::lock_guard lock(mutex_);
  mouse_.x = x;
  mouse_.y = y;
  request(mouseChanged);
}

void SdlBackend::changeButton(int button, bool down, int x, int y) {
  const std::lock_guard lock(mutex_);
  mouse_.buttons = down ? mouse_.buttons | button : mouse_.buttons & ~button;
  mouse_.x = x;
  mouse_.y = y;
  buttonChanges_.push_back(mouse_);
  request(mouseChanged);
  pace_.inputArrived();
}

void SdlBackend::typeKey(std::string_view key) {
  const std::lock_guard lock(mutex_);
  keys_.push(key);
  request(keyTyped);
  pace_.inputArrived();
}

void SdlBackend::pressBreak() {
  requestBreak();
  request(breakPressed);
  pace_.inputArrived();
}

void SdlBackend::onFramePosted(std::function<void()> listener) {
  framePosted_ = std::move(listener);
}

bool SdlBackend::takeFrame(Frame& frame) {
  const std::lock_guard lock(mutex_);
  if (!framePending_) return false;
  std::swap(frame, posted_);
  framePending_ = false;
  return true;
}

void SdlBackend::frameShown() {
  request(frameWanted);
}

void SdlBackend::windowClosed() {
  request(closed);
  pace_.inputArrived();
}
