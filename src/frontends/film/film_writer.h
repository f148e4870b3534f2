// Where the frames of a film go: a file of one format, written whole or not at all.
#pragma once

#include <cstdint>

#include "film/film_frame.h"

// How a film is made: frames a second, and the whole factor each screen pixel is enlarged by.
struct FilmFormat {
  int fps = 30;
  int scale = 1;
};

class FilmWriter {
 public:
  virtual ~FilmWriter() = default;
  // The next frame, shown for this many frames of the film (at least 1).
  virtual void add(const FilmFrame& frame, std::int64_t frames) = 0;
  // Every frame is in: the file takes its name. A writer destroyed before leaves nothing.
  // Both throw FileWriteError.
  virtual void finish() = 0;
};
