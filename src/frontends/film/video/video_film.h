// Films as video through FFmpeg's libraries: WebM with VP9, MP4 with H.264. Set for speed and
// for flat colours: constant quality high enough that the sixteen colours keep their edges,
// the encoders' quickest settings, 4:2:0 colour as every player takes it.
#pragma once

#include <memory>
#include <string>

#include "film/film_writer.h"

enum class VideoKind { webm, mp4 };

// Throws FileWriteError where the file cannot be made.
std::unique_ptr<FilmWriter> openVideoFilm(const std::string& path, VideoKind kind,
                                          const FilmFormat& format);
