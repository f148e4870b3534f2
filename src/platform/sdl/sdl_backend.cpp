#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <thread>
#include <utility>

#include "platform/mouse.h"
#include "platform/render_running.h"
#include "platform/stop.h"

namespace {

bool sameReading(const MouseReading& a, const MouseReading& b) {
  return a.buttons == b.buttons && a.x == b.x && a.y == b.y;
}

// Whether a poll brings the program anything it has not seen at the poll before.
bool bringsNews(const PollRecord& record, const MouseReading& before) {
  return !sameReading(record.mouse, before) || !record.key.empty() || record.breakPressed ||
         record.closed;
}

// Whether all it brings is the pointer somewhere else.
bool movedOnly(const PollRecord& record, const MouseReading& before) {
  return record.mouse.buttons == before.buttons && record.key.empty() && !record.breakPressed &&
         !record.closed;
}

}  // namespace

float clockValue(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto second = floor<seconds>(time);
  const std::time_t whole = system_clock::to_time_t(second);
  std::tm local{};
  localtime_r(&whole, &local);
  const auto hundredths = duration_cast<milliseconds>(time - second).count() / 10;
  const int wholeSeconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return static_cast<float>(wholeSeconds) + static_cast<float>(hundredths) / 100.0f;
}

SdlBackend::SdlBackend(IdleWaits idleWaits) : idleWaits_(idleWaits) {
  seen_.time = std::chrono::system_clock::now();
}

// A poll takes in what has come before it began, and only then may it sleep: whatever wakes
// it is the next poll's news, as it would be for a program that kept polling meanwhile.
MouseReading SdlBackend::pollMouse() {
  const bool colourChanged = paceColourChanges();
  PollRecord record = takeInput();
  const bool news = bringsNews(record, seen_.mouse);
  const bool change = news && !movedOnly(record, seen_.mouse);
  enter(std::move(record));
  if (!colourChanged) lookOrRest(news);
  newsBefore_ = news;
  changeBefore_ = change;
  return seen_.mouse;
}

// The poll's whole input: the window's break and close at once, and of the queue, the moves
// up to the next button change or key, and that change too once enough polls have passed
// since the last.
PollRecord SdlBackend::takeInput() {
  PollRecord record{seen_.mouse, {}, std::chrono::system_clock::now()};
  const bool mayTakeChange = pollsBeforeInput_ == 0;
  if (!mayTakeChange) --pollsBeforeInput_;
  if ((requested() & input) == 0) return record;
  const unsigned stops = requests_.fetch_and(~(breakPressed | closed));
  record.breakPressed = (stops & breakPressed) != 0;
  record.closed = (stops & closed) != 0;
  const std::lock_guard lock(mutex_);
  while (!queued_.empty()) {
    WindowInput& next = queued_.front();
    const bool change = next.kind != WindowInput::move;
    if (change && !mayTakeChange) break;
    record.mouse = next.mouse;
    if (next.kind == WindowInput::key) record.key = std::move(next.text);
    queued_.pop_front();
    if (change) {
      pollsBeforeInput_ = pollsPerInput - 1;
      break;
    }
  }
  clearQueueRequests();
  return record;
}

// What the poll took in reaches the program: the key enters the keyboard buffer, the break
// and the close take effect at the program's next step.
void SdlBackend::enter(PollRecord record) {
  if (!record.key.empty()) keys_.push(record.key);
  if (record.breakPressed) requestBreak();
  if (record.closed) requestQuit();
  seen_ = std::move(record);
}

// A palette change waits until the window has shown the previous frame, which paces the
// colour cycling to the display, and the mouse's moves do not hurry it. A button change or a
// key ends the wait at once, and the palette change that answers one, the cycling's end, does
// not wait at all.
bool SdlBackend::paceColourChanges() {
  if (screen.palette == lastPosted_.palette) return false;
  if (!changeBefore_) waitForFrameShown();
  postFrame();
  busy_ = true;
  return true;
}

// A poll that has brought news, or follows one that has, or has news waiting behind it, or
// belongs to a render, never sleeps: the program is busy, and the window gets its screen once
// a frame, and also right after the program has answered news (a render is not answering).
// Otherwise the window gets what the program has drawn since its last poll, and the poll
// sleeps. A program that waits in a loop of polls draws only what input or the clock tells it
// to, so without either since its last sleep its screen is looked at only now and then, for
// safety's sake.
void SdlBackend::lookOrRest(bool news) {
  const bool rendering = RenderRunning::now();
  if (news || newsBefore_ || rendering || (requested() & input) != 0) {
    busy_ = true;
    if (lookDue(framePeriod) || (newsBefore_ && !rendering)) postFrame();
    return;
  }
  if (busy_ || lookDue(clockRead_ ? framePeriod : patientPeriod)) postFrame();
  busy_ = clockRead_ = false;
  rest();
}

void SdlBackend::rest() {
  const auto now = std::chrono::steady_clock::now();
  const bool watchingClock = now - lastClockRead_ < std::chrono::seconds(1);
  const auto longest = watchingClock ? idleWaits_.watchingClock : idleWaits_.otherwise;
  std::unique_lock lock(wakeMutex_);
  wake_.wait_for(lock, longest, [this] { return (requested() & input) != 0; });
}

void SdlBackend::waitForFrameShown() {
  std::unique_lock lock(wakeMutex_);
  wake_.wait(lock, [this] {
    return (requested() & (frameWanted | changeQueued | breakPressed | closed)) != 0;
  });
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

std::string SdlBackend::takeKey() {
  return keys_.take();
}

// Keys typed and not yet taken in would be in the buffer by now, so they go with it.
void SdlBackend::flushKeys() {
  keys_.clear();
  const std::lock_guard lock(mutex_);
  std::erase_if(queued_, [](const WindowInput& in) { return in.kind == WindowInput::key; });
  clearQueueRequests();
}

float SdlBackend::clockSeconds() {
  clockRead_ = true;
  lastClockRead_ = std::chrono::steady_clock::now();
  return clockValue(seen_.time);
}

void SdlBackend::pauseBriefly() {
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

void SdlBackend::reportStop(std::string_view report) {
  std::fwrite(report.data(), 1, report.size(), stderr);
  std::fflush(stderr);
}

void SdlBackend::request(unsigned what) {
  requests_.fetch_or(what, std::memory_order_release);
  // Passing through the mutex orders the request before a sleeping poll's last look at it.
  { const std::lock_guard lock(wakeMutex_); }
  wake_.notify_all();
}

void SdlBackend::clear(unsigned what) {
  requests_.fetch_and(~what);
}

// Called with mutex_ held. Moves in a row are one: the program sees where the pointer is.
void SdlBackend::queue(WindowInput in) {
  const bool move = in.kind == WindowInput::move;
  if (move && !queued_.empty() && queued_.back().kind == WindowInput::move) {
    queued_.back() = std::move(in);
  } else {
    queued_.push_back(std::move(in));
  }
  request(move ? inputQueued : inputQueued | changeQueued);
}

// Called with mutex_ held, after input has left the queue.
void SdlBackend::clearQueueRequests() {
  if (std::none_of(queued_.begin(), queued_.end(),
                   [](const WindowInput& in) { return in.kind != WindowInput::move; })) {
    clear(queued_.empty() ? inputQueued | changeQueued : unsigned(changeQueued));
  }
}

void SdlBackend::moveMouse(int x, int y) {
  const std::lock_guard lock(mutex_);
  windowMouse_.x = x;
  windowMouse_.y = y;
  queue({WindowInput::move, windowMouse_, {}});
}

void SdlBackend::changeButton(int button, bool down, int x, int y) {
  const std::lock_guard lock(mutex_);
  windowMouse_.buttons = down ? windowMouse_.buttons | button : windowMouse_.buttons & ~button;
  windowMouse_.x = x;
  windowMouse_.y = y;
  queue({WindowInput::button, windowMouse_, {}});
}

void SdlBackend::typeKey(std::string_view key) {
  const std::lock_guard lock(mutex_);
  queue({WindowInput::key, windowMouse_, std::string(key)});
}

void SdlBackend::pressBreak() {
  request(breakPressed);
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
}
