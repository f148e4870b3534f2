// F12's picture file: the screen as the window shows it, in the palette in force, as an
// indexed PNG like the replay tool's, in the user's pictures folder, under a name of the moment
// that never replaces a file.
#pragma once

#include <ctime>
#include <filesystem>

#include "live/frame_mailbox.h"

// The folder `xdg-user-dir PICTURES` names, where that is a folder; else the home folder (HOME,
// or where that is unset or empty the password database's); else the current folder.
std::filesystem::path picturesFolder();

// Writes mandelbrot-YYYYMMDD-HHMMSS.png of the local time `when` into the folder, or, where
// that name is taken, the first free of mandelbrot-YYYYMMDD-HHMMSS-2.png, -3 and so on.
// Returns the file written; throws PngWriteError naming the file and the reason, and leaves
// no file behind.
std::filesystem::path saveScreenshot(const Frame& frame, const std::filesystem::path& folder,
                                     std::time_t when);
