// A session cut into the frames of its film: each poll's screen, with the pointer where the
// window would have drawn it, from the poll's time on the film (film_pace.h) to the next
// poll's; the screen the session ends on is the last frame. The frames go to a writer as they
// are cut, each with the number of film frames it lasts.
#pragma once

#include <cstdint>
#include <optional>

#include "backend/backend.h"
#include "film/film_frame.h"
#include "film/film_pace.h"
#include "film/film_writer.h"

class SessionFilm {
 public:
  SessionFilm(FilmWriter& writer, int fps, PollTimeline* timeline);

  // A poll the program took in: the screen as it found it, whether the program showed the
  // pointer, the mouse it brought, and its `at` as the player tells it.
  void polled(const Screen& screen, bool pointerVisible, const MouseReading& mouse,
              std::optional<std::int64_t> at);
  // The session ended on this screen, at the time of its last poll; then the writer finishes.
  void end(const Screen& screen);

  // The film's frames given to the writer so far.
  std::int64_t framesDone() const { return framesDone_; }

 private:
  // The held frame, up to the film's frame at or after this time.
  void showUntil(std::int64_t time);

  FilmWriter& writer_;
  FilmPace pace_;
  FilmFrame held_;
  bool holding_ = false;
  bool pointerVisible_ = false;
  MouseReading mouse_;
  std::int64_t framesDone_ = 0;
  std::int64_t lastTime_ = 0;
};
