// The moments of a recording's polls. A recording says when the session came to each poll that
// brought something new (its `at` steps, in milliseconds from the start); between two of them
// come the quiet polls, the render's and the colour cycling's, which it counts but does not
// time. The timeline is the step source the player reads: it hands the steps on as they are
// and reads ahead of them only to the next `at`, counting the polls before it, so that the
// film knows where each stretch of quiet polls ends.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "script/script.h"

class PollTimeline : public StepSource {
 public:
  // Throws ScriptError where the source does on its timing.
  explicit PollTimeline(std::unique_ptr<StepSource> steps);

  Timing timing() override { return timing_; }
  std::optional<Step> next() override;

  // Whether the script gives its polls moments: it is in exact timing and has an `at`.
  bool hasMoments() const { return hasMoments_; }

  // The polls from one `at` (or the start) up to the next (or the end).
  struct Stretch {
    std::int64_t from;
    std::optional<std::int64_t> to;
    std::int64_t polls;
  };
  // The stretch of the next poll, whose `at` the player gives where it has one. Called once a
  // poll, in order.
  const Stretch& nextPoll(std::optional<std::int64_t> at);
  // Whether the poll after that one is sure to be a quiet poll of the same stretch.
  bool quietPollFollows() const;

 private:
  void readStretch(std::int64_t from);

  std::unique_ptr<StepSource> source_;
  Timing timing_;
  bool hasMoments_ = false;
  std::deque<Step> ahead_;
  // Met while reading ahead, after the steps of ahead_.
  std::optional<std::string> refusal_;
  std::optional<std::int64_t> lastAtRead_;
  std::deque<Stretch> stretches_;
  std::int64_t pollInStretch_ = -1;  // the first poll is 0
};
