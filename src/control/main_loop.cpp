#include <cstdint>

#include "control/program.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "platform/stop.h"
#include "render/view_parameters.h"
#include "widgets/widget_table.h"

namespace {

// What the main loop keeps from pass to pass.
struct MainLoop {
  RenderCursor cursor;
  float buttons = 0, x = 0, y = 0;
  float startX = 0, startY = 0;  // where the left button went down
  float endX = 0, endY = 0;      // where the pointer was last seen during that drag
};
MainLoop loop;

void setUp() {
  clearScreen();
  setScreenMode();
  setTextGrid(80, 60);
  mouseStart();
  mouseReset();
  mouseHide();
  buildWidgetTable();
  auto& v = viewParameters;
  v.planeXMin = -2;
  v.planeXMax = 0.5;
  v.planeYMin = -1;
  v.planeYMax = 1;
  v.iterationLimit = 50;
  v.screenX1 = 0;
  v.screenX2 = 600;
  v.screenY1 = 0;
  v.screenY2 = 460;
  v.escapeRadius = 2;
  loop.cursor = {0, 0};
}

void waitForButton() {
  do {
    mouseShow();
    mouseStatus(loop.buttons, loop.x, loop.y);
    if (readKey() == "\x1b") endProgram(0);
  } while (loop.buttons == 0);
}

void followDrag() {
  loop.startX = loop.x;
  loop.startY = loop.y;
  do {
    do {
      mouseShow();
      mouseStatus(loop.buttons, loop.x, loop.y);
    } while (loop.x == loop.endX && loop.y == loop.endY && loop.buttons != 0);
    loop.endX = loop.x;
    loop.endY = loop.y;
    mouseHide();
  } while (loop.buttons != 0);
}

// Waits until the user has dragged a rectangle with width and height. A pass opened by any
// other button state keeps the corners of the previous selection.
void selectRectangle() {
  do {
    waitForButton();
    if (loop.buttons == 1) followDrag();
  } while (loop.startX == loop.endX || loop.startY == loop.endY);
}

}  // namespace

const RenderCursor& mainLoopCursor() {
  return loop.cursor;
}

void runProgram() {
  setUp();
  for (;;) {
    renderView(loop.cursor, 16);
    selectRectangle();
    // A pass opened with the right button alone is the last one.
    if (loop.buttons == 2) return;
  }
}

void programEntry() {
  // A fresh start: everything the program keeps begins as it does in a new process.
  viewParameters = {};
  widgetTable = {};
  loop = {};
  saveArea.assign(saveAreaWords, 0);
  runProgram();
  endProgram(0);
}
