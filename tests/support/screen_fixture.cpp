#include "support/screen_fixture.h"

#include "platform/screen.h"
#include "render/view_parameters.h"

int onFreshScreen(TestBackend& backend, const std::function<void()>& code) {
  return runWith(backend, [&] {
    setScreenMode();
    setTextGrid(80, 60);
    viewParameters = {};
    code();
  });
}
