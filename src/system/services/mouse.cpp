#include "services/mouse.h"

#include "services/mouse_driver.h"
#include "services/poll_context.h"
#include "services/render_work.h"
#include "services/run_system.h"
#include "services/screen.h"
#include "services/stop.h"

namespace pollContextDetail {

PollContext context{screen, false, false, 0};

}  // namespace pollContextDetail

namespace {

// The driver's visibility count: the pointer is visible exactly while it is 0.
int visibilityCount = -1;

void setVisibilityCount(int count) {
  visibilityCount = count;
  pollContextDetail::context.pointerVisible = count == 0;
}

std::int16_t reg(int v) {
  return static_cast<std::int16_t>(v);
}

void callDriver(int function, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx) {
  checkBreak();
  std::int16_t ax = reg(function);
  mouseDriverCall(ax, bx, cx, dx);
}

void callDriver(int function) {
  std::int16_t bx = 0, cx = 0, dx = 0;
  callDriver(function, bx, cx, dx);
}

}  // namespace

void resetMouseDriver() {
  setVisibilityCount(-1);
}

MouseReading pollFrontEnd() {
  const PollAnswer answer = backend().pollMouse(pollContextDetail::context);
  RenderWork::take();
  if (answer.endStatus) endProgram(*answer.endStatus);
  if (answer.breakPressed) requestBreak();
  if (answer.closed) requestQuit();
  return answer.mouse;
}

void mouseDriverCall(std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx) {
  switch (ax) {
    case 0:  // reset: pointer hidden; the answer says a driver with three buttons is present
      setVisibilityCount(-1);
      ax = -1;
      bx = 3;
      break;
    case 1:  // show
      if (visibilityCount < 0) setVisibilityCount(visibilityCount + 1);
      break;
    case 2:  // hide
      setVisibilityCount(visibilityCount - 1);
      break;
    case 3: {  // buttons and position
      const MouseReading r = pollFrontEnd();
      bx = reg(r.buttons);
      cx = reg(r.x);
      dx = reg(r.y);
      break;
    }
    default:
      break;
  }
}

// The driver's four registers are called the same way the program always reached the
// driver: only the function number goes in, BX, CX and DX as 0.
void mouseStart() {
  mouseReset();
}
void mouseReset() {
  callDriver(0);
}
void mouseShow() {
  callDriver(1);
}
void mouseHide() {
  callDriver(2);
}

void mouseStatus(float& buttons, float& x, float& y) {
  std::int16_t bx = 0, cx = 0, dx = 0;
  callDriver(3, bx, cx, dx);
  buttons = bx;
  x = cx;
  y = dx;
}

bool pointerVisible() {
  return visibilityCount == 0;
}
int pointerVisibilityCount() {
  return visibilityCount;
}
