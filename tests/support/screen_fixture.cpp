#include "support/screen_fixture.h"

#include "platform/screen.h"
#include "render/block_renderer.h"
#include "render/view_parameters.h"

int onFreshScreen(TestBackend& backend, const std::function<void()>& code) {
  return runWith(backend, [&] {
    setScreenMode();
    setTextGrid(80, 60);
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
