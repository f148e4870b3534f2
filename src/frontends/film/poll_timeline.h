// The moments of a recording's polls. A recording says when the session came to each poll that
// brought something new (its `at` steps, in milliseconds from the start); the quiet polls
// between two of them, the render's and the colour cycling's, are spread evenly over the time
// between, as the window's frames spaced them; those before the first start at 0, those after
// the last stand at it. The timeline is the step source the player reads: it hands the steps on
// as they are and reads ahead of them only to the next `at`, counting the polls before it.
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
  // The moment of the next poll in milliseconds, as a fraction over the polls of its stretch;
  // the poll's own `at`, if it has one, as the player tells it. Called once a poll, in order.
  struct Moment {
    std::int64_t milliseconds;  // whole part
    std::int64_t more;          // and more / of, below 1
    std::int64_t of;
  };
  Moment nextPoll(std::optional<std::int64_t> at);
  // The moment of the poll after that one where it is sure to be a quiet poll of the same
  // stretch; nothing where the next poll may have an `at` of its own.
  std::optional<Moment> followingQuietPoll() const;

 private:
  // The polls from one `at` (or the start) up to the next (or the end).
  struct Stretch {
    std::int64_t from;
    std::optional<std::int64_t> to;
    std::int64_t polls;
  };
  void readStretch(std::int64_t from);
  static Moment momentIn(const Stretch& stretch, std::int64_t poll);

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
