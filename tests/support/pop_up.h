// A pop-up opened over the picture as the program opens it, with the checks that hold for every
// pop-up: it ends without a stop, gives the picture back and leaves the pointer hidden.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/screen.h"
#include "test_backend/test_backend.h"

struct PopUpRun {
  std::vector<Screen> shown;  // the screen at each poll
  std::vector<bool> pointerShown;
};

// Allocates the save area, builds the widget table, puts the default picture on the screen and
// runs the pop-up; the backend's input and its onPoll, called after each poll is recorded, drive
// it. `what` names the pop-up in the messages of failed checks.
PopUpRun openOverPicture(TestBackend& backend, const std::string& what,
                         const std::function<void()>& popUp);

// Whether the pointer was shown at every poll. The dialog, opened after the menu has hidden the
// pointer once more, polls with it still hidden.
bool polledWithPointer(const PopUpRun& run);
