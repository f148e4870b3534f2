#include "film/film_pace.h"

#include <algorithm>

FilmPace::FilmPace(int fps, PollTimeline* timeline)
    : fps_(fps), moments_(timeline != nullptr && timeline->hasMoments() ? timeline : nullptr) {}

std::int64_t FilmPace::nextPoll(std::optional<std::int64_t> at, const Palette& palette) {
  std::int64_t time = 0;
  if (moments_ != nullptr)
    time = ticksOf(moments_->nextPoll(at));
  else if (last_)
    time = afterByPolls();
  if (last_) time = std::max(time, *last_);
  last_ = time;
  lastChangedColours_ = palette != lastPalette_;
  lastPalette_ = palette;
  return time;
}

std::optional<std::int64_t> FilmPace::followingPoll() const {
  if (moments_ == nullptr) return afterByPolls();
  const std::optional<PollTimeline::Moment> moment = moments_->followingQuietPoll();
  if (!moment) return std::nullopt;
  return std::max(ticksOf(*moment), *last_);
}

std::int64_t FilmPace::ticksOf(const PollTimeline::Moment& moment) const {
  return moment.milliseconds * fps_ + moment.more * fps_ / moment.of;
}

// A millisecond after the last poll; after a change of the colours, the frame after the one
// that shows it.
std::int64_t FilmPace::afterByPolls() const {
  const std::int64_t time = *last_ + fps_;
  if (!lastChangedColours_) return time;
  const std::int64_t shownAt = (*last_ + ticksPerFrame - 1) / ticksPerFrame * ticksPerFrame;
  return std::max(time, shownAt + ticksPerFrame);
}
