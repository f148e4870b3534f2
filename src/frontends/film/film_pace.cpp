#include "film/film_pace.h"

#include <algorithm>

FilmPace::FilmPace(int fps, PollTimeline* timeline)
    : fps_(fps), moments_(timeline != nullptr && timeline->hasMoments() ? timeline : nullptr) {}

std::int64_t FilmPace::nextPoll(std::optional<std::int64_t> at, const Palette& palette) {
  std::int64_t time = 0;
  if (moments_ != nullptr) {
    const PollTimeline::Moment moment = moments_->nextPoll(at);
    time = moment.milliseconds * fps_ + moment.more * fps_ / moment.of;
  } else {
    time = byPolls(palette);
  }
  if (last_) time = std::max(time, *last_);
  last_ = time;
  return time;
}

std::int64_t FilmPace::byPolls(const Palette& palette) {
  std::int64_t time = 0;
  if (last_) {
    time = *last_ + fps_;  // a millisecond
    if (lastChangedColours_) {
      const std::int64_t shownAt = (*last_ + ticksPerFrame - 1) / ticksPerFrame * ticksPerFrame;
      time = std::max(time, shownAt + ticksPerFrame);
    }
  }
  lastChangedColours_ = palette != lastPalette_;
  lastPalette_ = palette;
  return time;
}
