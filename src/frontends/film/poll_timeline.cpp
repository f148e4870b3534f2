#include "film/poll_timeline.h"

#include <algorithm>
#include <utility>
#include <variant>

PollTimeline::PollTimeline(std::unique_ptr<StepSource> steps)
    : source_(std::move(steps)), timing_(source_->timing()) {
  if (timing_ != Timing::exact) return;
  readStretch(0);
  hasMoments_ = lastAtRead_.has_value();
}

// In exact timing every `idle N` (and `tick N S`) is N polls, the input before it coming at
// the first; input after the last of them is one more poll where the script ends there.
void PollTimeline::readStretch(std::int64_t from) {
  Stretch stretch{from, std::nullopt, 0};
  bool inputAfterIdle = false;
  lastAtRead_.reset();
  while (source_ != nullptr) {
    std::optional<Step> s;
    try {
      s = source_->next();
    } catch (const ScriptError& error) {
      refusal_ = error.what();
    }
    if (!s) {
      source_.reset();
      break;
    }
    if (const auto* idle = std::get_if<step::Idle>(&*s)) {
      stretch.polls += idle->polls;
      inputAfterIdle = false;
    } else if (isInput(*s)) {
      inputAfterIdle = true;
    }
    const auto* at = std::get_if<step::At>(&*s);
    if (at != nullptr) stretch.to = lastAtRead_ = at->milliseconds;
    ahead_.push_back(std::move(*s));
    if (at != nullptr) break;
  }
  if (!stretch.to && inputAfterIdle) ++stretch.polls;
  stretches_.push_back(stretch);
}

std::optional<Step> PollTimeline::next() {
  if (timing_ != Timing::exact) return source_->next();
  if (ahead_.empty()) {
    if (refusal_) throw ScriptError(*std::exchange(refusal_, std::nullopt));
    return std::nullopt;
  }
  Step s = std::move(ahead_.front());
  ahead_.pop_front();
  // The stretch after an `at` is read once the player comes to the `at`.
  if (ahead_.empty() && lastAtRead_) readStretch(*lastAtRead_);
  return s;
}

const PollTimeline::Stretch& PollTimeline::nextPoll(std::optional<std::int64_t> at) {
  if (at) {
    // The stretch that starts at this poll; the player tells only one `at` of those a poll
    // may have, so stretches without a poll of their own are passed over.
    if (stretches_.size() > 1) stretches_.pop_front();
    while (stretches_.size() > 1 && stretches_.front().from != *at) stretches_.pop_front();
    pollInStretch_ = 0;
  } else {
    ++pollInStretch_;
  }
  return stretches_.front();
}

bool PollTimeline::quietPollFollows() const {
  return pollInStretch_ + 1 < stretches_.front().polls;
}
