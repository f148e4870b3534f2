#include "film/session_film.h"

namespace {

// The first frame of the film at or after the time.
std::int64_t firstFrameAt(std::int64_t time) {
  return (time + ticksPerFrame - 1) / ticksPerFrame;
}

}  // namespace

SessionFilm::SessionFilm(FilmWriter& writer, int fps, PollTimeline* timeline)
    : writer_(writer), pace_(fps, timeline) {}

// Frames [framesDone_, first frame at or after time) show the held screen.
void SessionFilm::showUntil(std::int64_t time) {
  const std::int64_t until = firstFrameAt(time);
  if (!holding_ || until <= framesDone_) return;
  writer_.add(held_, until - framesDone_);
  framesDone_ = until;
}

void SessionFilm::polled(const Screen& screen, bool pointerVisible, const MouseReading& mouse,
                         std::optional<std::int64_t> at) {
  lastTime_ = pace_.nextPoll(at, screen.palette);
  showUntil(lastTime_);
  pointerVisible_ = pointerVisible;
  mouse_ = mouse;
  // Most polls of a render come and go between two frames: no frame shows their screen.
  if (const std::optional<std::int64_t> next = pace_.followingPoll();
      next && firstFrameAt(*next) <= framesDone_)
    return;
  composeFilmFrame(screen, pointerVisible, mouse, held_);
  holding_ = true;
}

// The last screen takes the place of the last poll's from the film's frame of its time.
void SessionFilm::end(const Screen& screen) {
  showUntil(lastTime_);
  composeFilmFrame(screen, pointerVisible_, mouse_, held_);
  holding_ = true;
  writer_.add(held_, 1);
  ++framesDone_;
  writer_.finish();
}
