/*
 * Plays a recording through player_, which reports back to this object; what it reports is checked
 * for news and passed on to the observer, if there is one.
 */
#include "platform/sdl/playback.h"

#include <utility>

Playback::Playback(Script recording, PollObserver* observer)
    : player_(
          std::move(recording), [] { return std::string(); }, stateLines_, stateLines_),
      observer_(observer) {
  player_.observe(*this);
}

std::optional<std::chrono::steady_clock::time_point> Playback::nextPollDue() const {
  const std::optional<std::int64_t> at = player_.nextPollAt();
  if (!at) return std::nullopt;
  return start_ + std::chrono::milliseconds(*at);
}

MouseReading Playback::poll(bool& news) {
  // Cleared first, so that news tells of this poll alone; polled sets it.
  news_ = false;
  const MouseReading reading = player_.pollMouse();
  news = news_;
  return reading;
}

void Playback::polled(const PollRecord& poll) {
  // Compares with the poll before, so mouse_ may be replaced only afterwards.
  news_ = poll.mouse.buttons != mouse_.buttons || poll.mouse.x != mouse_.x ||
          poll.mouse.y != mouse_.y || !poll.keys.empty() || poll.breakPressed || poll.closed;
  mouse_ = poll.mouse;
  if (observer_ != nullptr) observer_->polled(poll);
}

void Playback::clockRead(std::int64_t milliseconds) {
  if (observer_ != nullptr) observer_->clockRead(milliseconds);
}
