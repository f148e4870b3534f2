// The formats a film is written in, each known by its file's extension.
#pragma once

#include <memory>
#include <string>

#include "film/film_writer.h"

// ".gif, .webm, .mp4", for the messages that list them.
std::string knownFilmExtensions();

// Whether the name ends in the extension of a known format (in any case).
bool isFilmName(const std::string& path);

// The writer of the format the name's extension gives, which must be known. Throws
// FileWriteError where the file cannot be made.
std::unique_ptr<FilmWriter> openFilm(const std::string& path, const FilmFormat& format);
