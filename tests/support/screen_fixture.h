// Runs test code with the screen set up as the program sets it up, and the default view.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "services/screen.h"
#include "test_backend/test_backend.h"

// The 640 x 480 screen with its 80 x 60 grid, the default parameters, then the code.
int onFreshScreen(TestBackend& backend, const std::function<void()>& code);

// The default view as the renderer draws it on a fresh screen, drawn at the first call. Call it
// before a test's own run, since drawing it uses the one screen.
const Screen& defaultPicture();

// The pixels (x, y) that a caption printed in colour 7 on a fresh screen covers.
std::set<std::pair<int, int>> captionPixels(int row, int column, const std::string& caption);
