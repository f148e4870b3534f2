#include "live/playback.h"

#include <cstdint>
#include <utility>
#include <variant>

#include "backend/clock_value.h"

namespace {

// What a replay writes, snaps and state lines, is no part of a session shown in the window:
// the player never sees them, and the clock steps the recording starts with give the clock it
// starts with whatever comes between them.
Script withoutOutput(Script script) {
  std::erase_if(script.steps, [](const Step& s) {
    return std::holds_alternative<step::Snap>(s) || std::holds_alternative<step::State>(s);
  });
  return script;
}

}  // namespace

Playback::Playback(Script recording, PollObserver* observer)
    : player_(withoutOutput(std::move(recording))), observer_(observer) {}

std::optional<std::chrono::steady_clock::time_point> Playback::nextPollDue() const {
  const std::optional<std::int64_t> at = player_.nextPollAt();
  if (!at) return std::nullopt;
  return start_ + std::chrono::milliseconds(*at);
}

// The keys enter the keyboard buffer; the break and the close go with the answer.
PollAnswer Playback::poll(bool& news) {
  const PollRecord& record = player_.poll().record;
  news = bringsNews(record, mouse_);
  mouse_ = record.mouse;
  for (const std::string& key : record.keys) keys_.push(key);
  if (observer_ != nullptr) observer_->polled(record);
  return {.mouse = mouse_, .breakPressed = record.breakPressed, .closed = record.closed};
}

float Playback::clockSeconds() {
  if (observer_ != nullptr) observer_->clockRead(player_.clock());
  return clockValue(player_.clock());
}
