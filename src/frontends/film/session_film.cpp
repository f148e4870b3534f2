#include "film/session_film.h"

SessionFilm::SessionFilm(FilmWriter& writer, int fps, PollTimeline* timeline)
    : writer_(writer), pace_(fps, timeline) {}

// Frames [framesDone_, first frame at or after time) show the held screen.
void SessionFilm::showUntil(std::int64_t time) {
  const std::int64_t until = (time + ticksPerFrame - 1) / ticksPerFrame;
  if (!holding_ || until <= framesDone_) return;
  writer_.add(held_, until - framesDone_);
  framesDone_ = until;
}

void SessionFilm::polled(const Screen& screen, bool pointerVisible, const MouseReading& mouse,
                         std::optional<std::int64_t> at) {
  lastTime_ = pace_.nextPoll(at, screen.palette);
  showUntil(lastTime_);
  composeFilmFrame(screen, pointerVisible, mouse, held_);
  holding_ = true;
  pointerVisible_ = pointerVisible;
  mouse_ = mouse;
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
