#include "live/playback.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <variant>

#include "backend/clock_value.h"

namespace {

// What a replay writes, snaps and state lines, is no part of a session shown in the window:
// the player never sees them, and the clock steps the recording starts with give the clock it
// starts with whatever comes between them.
class WithoutOutput : public StepSource {
 public:
  explicit WithoutOutput(std::unique_ptr<StepSource> steps) : steps_(std::move(steps)) {}
  Timing timing() override { return steps_->timing(); }
  std::optional<Step> next() override {
    std::optional<Step> s = steps_->next();
    while (s && isOutput(*s)) s = steps_->next();
    return s;
  }

 private:
  std::unique_ptr<StepSource> steps_;
};

}  // namespace

Playback::Playback(std::unique_ptr<StepSource> recording, PollObserver* observer)
    : player_(std::make_unique<WithoutOutput>(std::move(recording))), observer_(observer) {}

std::optional<std::chrono::steady_clock::time_point> Playback::nextPollDue() const {
  const std::optional<std::int64_t> at = player_.nextPollAt();
  if (!at) return std::nullopt;
  return start_ + std::chrono::milliseconds(*at);
}

// The keys enter the keyboard buffer; the break and the close go with the answer. A refusal
// ends the program with the mouse as it was.
PollAnswer Playback::poll(bool& news) {
  const PlayedPoll& played = player_.poll();
  if (played.refusal) {
    refusal_ = played.refusal;
    news = false;
    return {.mouse = mouse_, .endStatus = scriptRefusedStatus};
  }
  const PollRecord& record = played.record;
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
