/*
 * Runs drawing code against the one global screen, which keeps its pixels after a run until
 * another run draws on it; results are therefore copied or scanned before the next run starts.
 */
#include "support/screen_fixture.h"

#include "render/block_renderer.h"
#include "services/run_system.h"
#include "services/screen.h"
#include "services/text.h"
#include "state/view_parameters.h"

int onFreshScreen(TestBackend& backend, const std::function<void()>& code) {
  return runSystem(backend, [&] {
    setScreenMode();
    setTextGrid(80, 60);
    // The parameters are global too, so changes left by an earlier run are undone here.
    viewParameters = {};
    code();
  });
}

const Screen& defaultPicture() {
  static const Screen picture = [] {
    TestBackend b;
    Screen drawn;
    onFreshScreen(b, [&] {
      RenderCursor cursor;
      renderView(cursor, 16);
      drawn = screen;
    });
    return drawn;
  }();
  return picture;
}

std::set<std::pair<int, int>> captionPixels(int row, int column, const std::string& caption) {
  TestBackend b;
  onFreshScreen(b, [&] {
    setTextColour(7);
    moveTextCursor(row, column);
    printText(caption, false);
  });
  std::set<std::pair<int, int>> pixels;
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x)
      if (screen.at(x, y) == 7) pixels.insert({x, y});
  return pixels;
}
