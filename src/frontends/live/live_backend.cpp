#include "live/live_backend.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

#include "backend/clock_value.h"

namespace {

bool sameReading(const MouseReading& a, const MouseReading& b) {
  return a.buttons == b.buttons && a.x == b.x && a.y == b.y;
}

// Whether all it brings is the pointer somewhere else.
bool movedOnly(const PollRecord& record, const MouseReading& before) {
  return record.mouse.buttons == before.buttons && record.keys.empty() && !record.breakPressed &&
         !record.closed;
}

std::chrono::steady_clock::time_point now() {
  return std::chrono::steady_clock::now();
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
    : wait_(wait),
      sleep_(idleWaits),
      pace_(wait),
      seenClock_(clockReadingAt(std::chrono::system_clock::now())) {}

// A poll takes in what has come before it began, and only then may it sleep: whatever wakes
// it is the next poll's news, as it would be for a program that kept polling meanwhile. At the
// period pace the render's work takes its time before the poll begins.
PollAnswer LiveBackend::pollMouse(const PollContext& context) {
  paceRender(context);
  const bool colourChanged = paceColourChanges(context);
  bool news = false, change = false;
  PollAnswer answer;
  if (playback_ != nullptr && playPoll(context, answer, news)) {
    change = news;
    // A played poll waits only for its recorded moment: its screen goes once a frame, and a
    // window that shares the system's thread gets its turn as often.
    const bool frameDue = !colourChanged && sleep_.frameDue(now());
    if (frameDue || (!colourChanged && sleep_.newsBefore())) postFrame(context);
    if (frameDue) wait_.letFrontEndRun();
  } else {
    seenClock_ = clockReadingAt(std::chrono::system_clock::now());
    PollRecord record = input_.take(seen_.mouse);
    news = bringsNews(record, seen_.mouse);
    change = news && !movedOnly(record, seen_.mouse);
    if (!sameReading(record.mouse, seen_.mouse)) pointerLeftByPlayback_ = false;
    answer = enter(std::move(record));
    if (observer_ != nullptr) observer_->polled(seen_);
    if (!colourChanged) lookOrRest(context, news);
  }
  sleep_.polled(news);
  changeBefore_ = change;
  return answer;
}

// The render's work since the last poll takes the time it took a PC of the program's era,
// with the pixels drawn so far on show; a button change or a key ends the wait.
void LiveBackend::paceRender(const PollContext& context) {
  const auto due = pace_.dueAfter(context.renderWork, now());
  if (!due) return;
  postFrame(context);
  pace_.waitUntil(*due);
}

// A palette change waits until the window has shown the previous frame, which paces the
// colour cycling to the display, and the mouse's moves do not hurry it. A button change or a
// key ends the wait at once, and the palette change that answers one, the cycling's end, does
// not wait at all.
bool LiveBackend::paceColourChanges(const PollContext& context) {
  if (context.screen.palette == frames_.postedPalette()) return false;
  if (!changeBefore_) wait_.wait([this] { return frames_.shownSincePost() || userTakesOver(); });
  postFrame(context);
  sleep_.busy();
  return true;
}

void LiveBackend::play(std::unique_ptr<StepSource> recording) {
  playback_ = std::make_unique<Playback>(std::move(recording), observer_);
}

void LiveBackend::play(Script recording) {
  play(stepsOf(std::move(recording)));
}

// A poll of the recording, once its moment has come; false when the user takes over or the
// recording is over, and the program is the user's from this poll on.
bool LiveBackend::playPoll(const PollContext& context, PollAnswer& answer, bool& news) {
  if (!playback_->over() && !userTakesOver()) {
    if (const auto due = playback_->nextPollDue()) waitForUser(context, *due);
    if (!userTakesOver()) {
      answer = playback_->poll(news);
      seen_.mouse = answer.mouse;
      playbackRefusal_ = playback_->refusal();
      return true;
    }
  }
  handOver();
  return false;
}

void LiveBackend::waitForUser(const PollContext& context,
                              std::chrono::steady_clock::time_point due) {
  if (now() >= due) return;
  postFrame(context);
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
  input_.dropMoves();
}

// What the poll took in reaches the program: the key enters the keyboard buffer, the break
// and the close go with the answer.
PollAnswer LiveBackend::enter(PollRecord record) {
  for (const std::string& key : record.keys) keys_.push(key);
  seen_ = std::move(record);
  return {seen_.mouse, seen_.breakPressed, seen_.closed, std::nullopt};
}

// A poll that stays awake lets the window have the screen once a frame, and also right after
// the program has answered news (a render is not answering); once a frame, too, a window that
// shares the system's thread gets its turn. Otherwise the window gets what the program has
// drawn since its last poll, as the sleep policy has it looked at, and the poll sleeps.
void LiveBackend::lookOrRest(const PollContext& context, bool news) {
  if (sleep_.staysAwake(news, context.rendering, input_.waiting())) {
    const bool frameDue = sleep_.frameDue(now());
    if (frameDue || (sleep_.newsBefore() && !context.rendering)) postFrame(context);
    if (frameDue) wait_.letFrontEndRun();
    return;
  }
  if (sleep_.lookBeforeSleep(now())) postFrame(context);
  if (observer_ != nullptr) observer_->waiting();
  rest();
}

void LiveBackend::rest() {
  const auto longest = sleep_.longestSleep(now(), std::chrono::system_clock::now());
  wait_.waitUntil(now() + longest, [this] { return input_.waiting(); });
}

void LiveBackend::postFrame(const PollContext& context) {
  const FrameOverlay overlay{context.pointerVisible, pointerPlayed(), seen_.mouse.x, seen_.mouse.y,
                             playback_ != nullptr};
  frames_.post(context.screen, overlay);
}

std::string LiveBackend::takeKey() {
  return playback_ != nullptr ? playback_->takeKey() : keys_.take();
}

// Keys typed and not yet taken in would be in the buffer by now, so they go with it.
void LiveBackend::flushKeys() {
  if (playback_ != nullptr) playback_->flushKeys();
  keys_.clear();
  input_.dropKeys();
}

float LiveBackend::clockSeconds() {
  sleep_.clockRead(now());
  if (playback_ != nullptr) return playback_->clockSeconds();
  if (observer_ != nullptr) observer_->clockRead(seenClock_);
  return clockValue(seenClock_);
}

void LiveBackend::pauseBriefly() {
  wait_.waitUntil(now() + std::chrono::milliseconds(400), [] { return false; });
}

void LiveBackend::reportStop(std::string_view report) {
  std::fwrite(report.data(), 1, report.size(), stderr);
  std::fflush(stderr);
}

// Each of the window's calls changes what a sleeping poll may wait for, so it wakes it; input
// that the program has not seen yet, more than a move, ends the period pace's wait as well.
void LiveBackend::moveMouse(int x, int y) {
  input_.moveMouse(x, y);
  wait_.wake();
}

void LiveBackend::changeButton(int button, bool down, int x, int y) {
  input_.changeButton(button, down, x, y);
  wait_.wake();
  pace_.inputArrived();
}

void LiveBackend::typeKey(std::string_view key) {
  input_.typeKey(key);
  wait_.wake();
  pace_.inputArrived();
}

void LiveBackend::pressBreak() {
  input_.pressBreak();
  wait_.wake();
  pace_.inputArrived();
}

void LiveBackend::frameShown() {
  frames_.shown();
  wait_.wake();
}

void LiveBackend::windowClosed() {
  input_.close();
  wait_.wake();
  pace_.inputArrived();
}
