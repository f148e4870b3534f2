#include "live/live_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "services/clock.h"
#include "services/mouse.h"
#include "services/render_running.h"
#include "services/render_work.h"
#include "services/stop.h"

namespace {

bool sameReading(const MouseReading& a, const MouseReading& b) {
  return a.buttons == b.buttons && a.x == b.x && a.y == b.y;
}

// Whether two runs of bytes are equal, compared a word at a time. The library's comparison
// goes byte by byte in WebAssembly, where a whole screen took 0.3 ms, at every look of a
// program that watches the clock: 2 % of a core for a blinking cursor.
bool sameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  constexpr std::size_t word = sizeof(std::uint64_t), block = 8 * word;
  std::size_t i = 0;
  for (; i + block <= n; i += block) {
    std::uint64_t difference = 0;
    for (std::size_t k = i; k < i + block; k += word) {
      std::uint64_t x, y;
      std::memcpy(&x, a + k, word);
      std::memcpy(&y, b + k, word);
      difference |= x ^ y;
    }
    if (difference != 0) return false;
  }
  return std::equal(a + i, a + n, b + i);
}

// Whether all it brings is the pointer somewhere else.
bool movedOnly(const PollRecord& record, const MouseReading& before) {
  return record.mouse.buttons == before.buttons && record.keys.empty() && !record.breakPressed &&
         !record.closed;
}

}  // namespace

std::int64_t clockReadingAt(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto second = floor<seconds>(time);
  const std::time_t whole = system_clock::to_time_t(second);
  std::tm local{};
  localtime_r(&whole, &local);
  const auto hundredths = duration_cast<milliseconds>(time - second).count() / 10;
  const int wholeSeconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return std::int64_t{wholeSeconds} * 1000 + hundredths * 10;
}

LiveBackend::LiveBackend(SystemWait& wait, IdleWaits idleWaits)
    : idleWaits_(idleWaits),
      wait_(wait),
      pace_(wait),
      seenClock_(clockReadingAt(std::chrono::system_clock::now())) {}

// A poll takes in what has come before it began, and only then may it sleep: whatever wakes
// it is the next poll's news, as it would be for a program that kept polling meanwhile. At the
// period pace the render's work takes its time before the poll begins.
MouseReading LiveBackend::pollMouse() {
  paceRender();
  const bool colourChanged = paceColourChanges();
  bool news = false, change = false;
  if (playback_ != nullptr && playPoll(news)) {
    change = news;
    // A played poll waits only for its recorded moment: its screen goes once a frame, and a
    // window that shares the system's thread gets its turn as often.
    const bool frameDue = !colourChanged && lookDue(framePeriod);
    if (frameDue || (!colourChanged && newsBefore_)) postFrame();
    if (frameDue) wait_.letFrontEndRun();
  } else {
    PollRecord record = takeInput();
    news = bringsNews(record, seen_.mouse);
    change = news && !movedOnly(record, seen_.mouse);
    if (!sameReading(record.mouse, seen_.mouse)) pointerLeftByPlayback_ = false;
    enter(std::move(record));
    if (observer_ != nullptr) observer_->polled(seen_);
    if (!colourChanged) lookOrRest(news);
  }
  newsBefore_ = news;
  changeBefore_ = change;
  return seen_.mouse;
}

void LiveBackend::play(Script recording) {
  playback_ = std::make_unique<Playback>(std::move(recording), observer_);
}

// A poll of the recording, once its moment has come; false when the user takes over or the
// recording is over, and the program is the user's from this poll on.
bool LiveBackend::playPoll(bool& news) {
  if (!playback_->over() && !userTakesOver()) {
    if (const auto due = playback_->nextPollDue()) waitForUser(*due);
    if (!userTakesOver()) {
      seen_.mouse = playback_->poll(news);
      return true;
    }
  }
  handOver();
  return false;
}

bool LiveBackend::pointerPlayed() const {
  return playback_ != nullptr || pointerLeftByPlayback_;
}

bool LiveBackend::userTakesOver() const {
  return (requested() & (changeQueued | breakPressed | closed)) != 0;
}

void LiveBackend::waitForUser(std::chrono::steady_clock::time_point due) {
  if (std::chrono::steady_clock::now() >= due) return;
  postFrame();
  if (observer_ != nullptr) observer_->waiting();
  wait_.waitUntil(due, [this] { return userTakesOver(); });
}

// The keys the recording left in the keyboard buffer stay there, and the pointer stays where
// the recording had it until the window's mouse moves again: moves made during the playback
// are not the program's.
void LiveBackend::handOver() {
  for (std::string key = playback_->takeKey(); !key.empty(); key = playback_->takeKey())
    keys_.push(key);
  playback_.reset();
  pointerLeftByPlayback_ = true;
  const std::lock_guard lock(mutex_);
  std::erase_if(queued_, [](const WindowInput& in) { return in.kind == WindowInput::move; });
  clearQueueRequests();
}

// The poll's whole input: the window's break and close at once, and of the queue, the moves
// up to the next button change or key, and that change too once enough polls have passed
// since the last.
PollRecord LiveBackend::takeInput() {
  seenClock_ = clockReadingAt(std::chrono::system_clock::now());
  PollRecord record{seen_.mouse, {}};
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
    if (next.kind == WindowInput::key) record.keys.push_back(std::move(next.text));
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
void LiveBackend::enter(PollRecord record) {
  for (const std::string& key : record.keys) keys_.push(key);
  if (record.breakPressed) requestBreak();
  if (record.closed) requestQuit();
  seen_ = std::move(record);
}

// A palette change waits until the window has shown the previous frame, which paces the
// colour cycling to the display, and the mouse's moves do not hurry it. A button change or a
// key ends the wait at once, and the palette change that answers one, the cycling's end, does
// not wait at all.
// The render's work since the last poll takes the time it took a PC of the program's era,
// with the pixels drawn so far on show; a button change or a key ends the wait.
void LiveBackend::paceRender() {
  const auto due = pace_.dueAfter(RenderWork::take(), std::chrono::steady_clock::now());
  if (!due) return;
  postFrame();
  pace_.waitUntil(*due);
}

bool LiveBackend::paceColourChanges() {
  if (screen.palette == lastPosted_.palette) return false;
  if (!changeBefore_) waitForFrameShown();
  postFrame();
  busy_ = true;
  return true;
}

// A poll that has brought news, or follows one that has, or has news waiting behind it, or
// belongs to a render, never sleeps: the program is busy, and the window gets its screen once
// a frame, and also right after the program has answered news (a render is not answering).
// Once a frame, too, a window that shares the system's thread gets its turn.
// Otherwise the window gets what the program has drawn since its last poll, and the poll
// sleeps. A program that waits in a loop of polls draws only what input or the clock tells it
// to, so without either since its last sleep its screen is looked at only now and then, for
// safety's sake.
void LiveBackend::lookOrRest(bool news) {
  const bool rendering = RenderRunning::now();
  if (news || newsBefore_ || rendering || (requested() & input) != 0) {
    busy_ = true;
    const bool frameDue = lookDue(framePeriod);
    if (frameDue || (newsBefore_ && !rendering)) postFrame();
    if (frameDue) wait_.letFrontEndRun();
    return;
  }
  if (busy_ || lookDue(clockRead_ ? framePeriod : patientPeriod)) postFrame();
  busy_ = clockRead_ = false;
  if (observer_ != nullptr) observer_->waiting();
  rest();
}

// A program that watches the clock is woken just after the clock's next hundredth, so that its
// polls see the clock move by one step each, which a recording writes as one line.
void LiveBackend::rest() {
  using namespace std::chrono;
  const bool watchingClock = steady_clock::now() - lastClockRead_ < seconds(1);
  auto longest =
      duration_cast<microseconds>(watchingClock ? idleWaits_.watchingClock : idleWaits_.otherwise);
  if (watchingClock) {
    const auto time = system_clock::now();
    using hundredths = duration<std::int64_t, std::centi>;
    const auto nextStep = floor<hundredths>(time) + hundredths(1) + microseconds(500);
    longest = std::min(longest, duration_cast<microseconds>(nextStep - time));
  }
  wait_.waitUntil(steady_clock::now() + longest, [this] { return (requested() & input) != 0; });
}

void LiveBackend::waitForFrameShown() {
  wait_.wait(
      [this] { return (requested() & (frameWanted | changeQueued | breakPressed | closed)) != 0; });
}

// The render polls thousands of times a picture; it is enough to look at the screen once a
// frame.
bool LiveBackend::lookDue(std::chrono::milliseconds period) {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastLook_ < period) return false;
  lastLook_ = now;
  return true;
}

bool LiveBackend::screenChanged() const {
  const bool played = pointerPlayed();
  const bool pointerMoved =
      played && (seen_.mouse.x != lastPosted_.pointerX || seen_.mouse.y != lastPosted_.pointerY);
  return pointerVisible() != lastPosted_.pointerVisible || played != lastPosted_.pointerPlayed ||
         (playback_ != nullptr) != lastPosted_.playing || pointerMoved ||
         screen.palette != lastPosted_.palette ||
         !sameBytes(screen.pixels.data(), lastPosted_.pixels.data(), screen.pixels.size());
}

// An unchanged screen is not posted again, so an idle window has nothing to show.
void LiveBackend::postFrame() {
  if (!screenChanged()) return;
  std::copy(screen.pixels.begin(), screen.pixels.end(), lastPosted_.pixels.begin());
  lastPosted_.palette = screen.palette;
  lastPosted_.pointerVisible = pointerVisible();
  lastPosted_.pointerPlayed = pointerPlayed();
  lastPosted_.playing = playback_ != nullptr;
  lastPosted_.pointerX = seen_.mouse.x;
  lastPosted_.pointerY = seen_.mouse.y;
  clear(frameWanted);
  {
    const std::lock_guard lock(mutex_);
    posted_.pixels = lastPosted_.pixels;
    posted_.palette = lastPosted_.palette;
    posted_.pointerVisible = lastPosted_.pointerVisible;
    posted_.pointerPlayed = lastPosted_.pointerPlayed;
    posted_.playing = lastPosted_.playing;
    posted_.pointerX = lastPosted_.pointerX;
    posted_.pointerY = lastPosted_.pointerY;
    framePending_ = true;
  }
  if (framePosted_) framePosted_();
}

std::string LiveBackend::takeKey() {
  return playback_ != nullptr ? playback_->takeKey() : keys_.take();
}

// Keys typed and not yet taken in would be in the buffer by now, so they go with it.
void LiveBackend::flushKeys() {
  if (playback_ != nullptr) playback_->flushKeys();
  keys_.clear();
  const std::lock_guard lock(mutex_);
  std::erase_if(queued_, [](const WindowInput& in) { return in.kind == WindowInput::key; });
  clearQueueRequests();
}

float LiveBackend::clockSeconds() {
  clockRead_ = true;
  lastClockRead_ = std::chrono::steady_clock::now();
  if (playback_ != nullptr) return playback_->clockSeconds();
  if (observer_ != nullptr) observer_->clockRead(seenClock_);
  return clockValue(seenClock_);
}

void LiveBackend::pauseBriefly() {
  const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  wait_.waitUntil(due, [] { return false; });
}

void LiveBackend::reportStop(std::string_view report) {
  std::fwrite(report.data(), 1, report.size(), stderr);
  std::fflush(stderr);
}

void LiveBackend::request(unsigned what) {
  requests_.fetch_or(what, std::memory_order_release);
  wait_.wake();
}

void LiveBackend::clear(unsigned what) {
  requests_.fetch_and(~what);
}

// Called with mutex_ held. Moves in a row are one: the program sees where the pointer is.
void LiveBackend::queue(WindowInput in) {
  const bool move = in.kind == WindowInput::move;
  if (move && !queued_.empty() && queued_.back().kind == WindowInput::move) {
    queued_.back() = std::move(in);
  } else {
    queued_.push_back(std::move(in));
  }
  request(move ? inputQueued : inputQueued | changeQueued);
  if (!move) pace_.inputArrived();
}

// Called with mutex_ held, after input has left the queue.
void LiveBackend::clearQueueRequests() {
  if (std::none_of(queued_.begin(), queued_.end(),
                   [](const WindowInput& in) { return in.kind != WindowInput::move; })) {
    clear(queued_.empty() ? inputQueued | changeQueued : unsigned(changeQueued));
  }
}

void LiveBackend::moveMouse(int x, int y) {
  const std::lock_guard lock(mutex_);
  windowMouse_.x = x;
  windowMouse_.y = y;
  queue({WindowInput::move, windowMouse_, {}});
}

void LiveBackend::changeButton(int button, bool down, int x, int y) {
  const std::lock_guard lock(mutex_);
  windowMouse_.buttons = down ? windowMouse_.buttons | button : windowMouse_.buttons & ~button;
  windowMouse_.x = x;
  windowMouse_.y = y;
  queue({WindowInput::button, windowMouse_, {}});
}

void LiveBackend::typeKey(std::string_view key) {
  const std::lock_guard lock(mutex_);
  queue({WindowInput::key, windowMouse_, std::string(key)});
}

void LiveBackend::pressBreak() {
  request(breakPressed);
  pace_.inputArrived();
}

void LiveBackend::onFramePosted(std::function<void()> listener) {
  framePosted_ = std::move(listener);
}

bool LiveBackend::takeFrame(Frame& frame) {
  const std::lock_guard lock(mutex_);
  if (!framePending_) return false;
  std::swap(frame, posted_);
  framePending_ = false;
  return true;
}

void LiveBackend::frameShown() {
  request(frameWanted);
}

void LiveBackend::windowClosed() {
  request(closed);
  pace_.inputArrived();
}
