// Films as animated GIFs, through giflib. Lossless: the sixteen colours and the pointer's two
// fit a colour table, and every frame shows the screen at its time pixel for pixel. Small: a
// frame carries a colour table of its own only where its colours are not the film's first, only
// the rectangle that changed since the frame before is written again, and a frame that shows
// nothing new lengthens the one before. The delays are in hundredths of a second, each rounded
// so that the time they add up to stays the film's own.
#pragma once

#include <memory>
#include <string>

#include "film/film_writer.h"

// Throws FileWriteError where the file cannot be made.
std::unique_ptr<FilmWriter> openGifFilm(const std::string& path, const FilmFormat& format);
