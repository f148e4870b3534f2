#include "live/playback.h"

#include <utility>
#include <variant>

namespace {

// What a replay writes, snaps and state lines, is no part of a session shown in the window.
Script withoutOutput(Script script) {
  std::erase_if(script.steps, [](const Step& s) {
    return std::holds_alternative<step::Snap>(s) || std::holds_alternative<step::State>(s);
  });
  return script;
}

}  // namespace

Playback::Playback(Script recording, PollObserver* observer)
    : player_(
          withoutOutput(std::move(recording)), [] { return std::string(); }, nowhere_, nowhere_),
      observer_(observer) {
  player_.observe(*this);
}

std::optional<std::chrono::steady_clock::time_point> Playback::nextPollDue() const {
  const std::optional<std::int64_t> at = player_.nextPollAt();
  if (!at) return std::nullopt;
  return start_ + std::chrono::milliseconds(*at);
}

MouseReading Playback::poll(bool& news) {
  news_ = false;
  const MouseReading reading = player_.pollMouse();
  news = news_;
  return reading;
}

void Playback::polled(const PollRecord& poll) {
  news_ = bringsNews(poll, mouse_);
  mouse_ = poll.mouse;
  if (observer_ != nullptr) observer_->polled(poll);
}

void Playback::clockRead(std::int64_t milliseconds) {
  if (observer_ != nullptr) observer_->clockRead(milliseconds);
}
