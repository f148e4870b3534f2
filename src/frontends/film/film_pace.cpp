/*
 * Gives each poll its tick, worked out from the poll before, so nextPoll has to be called once for
 * every poll, in order.
 */
#include "film/film_pace.h"

#include <algorithm>

FilmPace::FilmPace(int fps, PollTimeline* timeline)
    : fps_(fps), moments_(timeline != nullptr && timeline->hasMoments() ? timeline : nullptr) {}

std::int64_t FilmPace::nextPoll(std::optional<std::int64_t> at, const Palette& palette) {
  std::int64_t time = last_ ? afterLast() : 0;
  if (moments_ != nullptr) {
    const PollTimeline::Stretch& stretch = moments_->nextPoll(at);
    if (at) time = *at * fps_;
    latest_.reset();
    if (stretch.to) latest_ = *stretch.to * fps_;
  }
  // The bound at last_ is applied second so that it wins: time never runs backwards.
  if (latest_) time = std::min(time, *latest_);
  if (last_) time = std::max(time, *last_);
  last_ = time;
  lastChangedColours_ = palette != lastPalette_;
  lastPalette_ = palette;
  return time;
}

std::optional<std::int64_t> FilmPace::followingPoll() const {
  if (!last_ || (moments_ != nullptr && !moments_->quietPollFollows())) return std::nullopt;
  return std::max(*last_, latest_ ? std::min(afterLast(), *latest_) : afterLast());
}

std::int64_t FilmPace::afterLast() const {
  const std::int64_t time = *last_ + (moments_ != nullptr ? 1 : fps_);
  if (!lastChangedColours_) return time;
  // Rounded up to the frame that first shows the last poll: a colour change at 2500 shows at 3000,
  // so the next poll waits until 4000.
  const std::int64_t shownAt = (*last_ + ticksPerFrame - 1) / ticksPerFrame * ticksPerFrame;
  return std::max(time, shownAt + ticksPerFrame);
}
