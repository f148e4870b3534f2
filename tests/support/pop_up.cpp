/*
 * Wraps the backend's poll hook to record the screen and pointer at each poll while a pop-up runs,
 * then checks what it left behind.
 */
#include "support/pop_up.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "services/mouse.h"
#include "state/program_state.h"
#include "state/widget_table.h"
#include "support/screen_fixture.h"

PopUpRun openOverPicture(TestBackend& backend, const std::string& what,
                         const std::function<void()>& popUp) {
  const Screen& picture = defaultPicture();
  PopUpRun run;
  const auto given = backend.onPoll;
  backend.onPoll = [&](TestBackend& b) {
    run.shown.push_back(screen);
    run.pointerShown.push_back(pointerVisible());
    if (given) given(b);
  };
  // Starts as true so that a pop-up which stops the program early fails the check below.
  bool pointerShownAfter = true;
  const int status = onFreshScreen(backend, [&] {
    saveArea.assign(saveAreaWords, 0);
    buildWidgetTable();
    screen.pixels = picture.pixels;
    popUp();
    pointerShownAfter = pointerVisible();
  });
  // The recording hook refers to locals of this function, so it must not stay in the backend.
  backend.onPoll = given;
  EXPECT_EQ(status, 0) << what << ": " << backend.reports;
  EXPECT_EQ(screen.pixels, picture.pixels) << "the picture under the " << what << " comes back";
  EXPECT_FALSE(pointerShownAfter) << what;
  return run;
}

bool polledWithPointer(const PopUpRun& run) {
  return std::ranges::all_of(run.pointerShown, [](bool shown) { return shown; });
}
