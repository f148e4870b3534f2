// The replay tool's films (--film): the session, as the window would have shown it, written
// as it is replayed, with a line of progress on standard error. Only the desktop build makes
// films.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "film/film_writer.h"
#include "film/poll_timeline.h"
#include "film/session_film.h"
#include "replay/replay_backend.h"
#include "script/script.h"

struct FilmRequest {
  std::string path;
  FilmFormat format;
  bool quiet = false;
};

// The film's part of a replay: it watches the polls and, when the run is over, ends the film on
// the last screen.
class ReplayFilm : public PollWatcher {
 public:
  // The script's steps pass through the film's timeline; take them back with steps(). Throws
  // FileWriteError where the film cannot be made.
  ReplayFilm(const FilmRequest& request, std::unique_ptr<StepSource> steps,
             const std::string& script);

  std::unique_ptr<StepSource> steps() { return std::move(timeline_); }

  bool watched(const PollContext& context, const MouseReading& mouse,
               std::optional<std::int64_t> at) override;
  // The run ended with this status on the last screen: the film's status, which is
  // outputFailedStatus where it could not be written (its message on standard error). A
  // refused script leaves no film.
  int end(int status, const Screen& last);

 private:
  void report(bool last);

  FilmRequest request_;
  std::unique_ptr<PollTimeline> timeline_;
  std::unique_ptr<FilmWriter> writer_;
  SessionFilm film_;
  std::optional<std::string> failure_;
  // The progress line: the film's length where the script tells it ahead.
  std::optional<std::int64_t> totalFrames_;
  bool terminal_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point reported_ = started_;
};

// Whether the name is that of a film the tool can make; where not, the message saying so.
std::optional<std::string> refusedFilmName(const std::string& path);
