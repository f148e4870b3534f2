#include <cstdint>

#include "control/program.h"
#include "control/zoom.h"
#include "dialogs/about_box.h"
#include "dialogs/iteration_warning.h"
#include "dialogs/main_menu.h"
#include "effects/colour_cycling.h"
#include "effects/outline_trail.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "platform/stop.h"
#include "shared/view_parameters.h"
#include "shared/widget_table.h"

namespace {

// What the main loop keeps from pass to pass.
struct MainLoop {
  RenderCursor cursor;
  float answer = 0;  // the last warning answer since the limit was last 400 or less
  float buttons = 0, x = 0, y = 0;
  float startX = 0, startY = 0;  // where the left button went down
  float endX = 0, endY = 0;      // where the pointer was when the outline was last drawn
  float trailCount = 0;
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

void warnAboutLargeLimit() {
  if (viewParameters.iterationLimit > 400) {
    askIterationWarning(loop.answer, viewParameters.iterationLimit);
  } else {
    loop.answer = 0;
  }
}

void waitForButton() {
  do {
    mouseShow();
    mouseStatus(loop.buttons, loop.x, loop.y);
    if (readKey() == "\x1b") endProgram(0);
  } while (loop.buttons == 0);
}

// Follows the pointer with the outline until the button comes up, then takes the outline away.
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
    eraseSelectionOutline(loop.trailCount);
    drawSelectionOutline(loop.startX, loop.startY, loop.endX, loop.endY, loop.trailCount);
  } while (loop.buttons != 0);
  eraseSelectionOutline(loop.trailCount);
}

// Waits until the user has dragged a rectangle with width and height. A pass opened by any
// other button state keeps the corners of the previous selection.
void selectRectangle() {
  do {
    waitForButton();
    if (loop.buttons == 1) followDrag();
  } while (loop.startX == loop.endX || loop.startY == loop.endY);
}

void carryOut(std::int16_t choice) {
  if (choice == widgetNumber::quit) endProgram(0);
  if (choice == widgetNumber::zoom)
    zoomAndEdit(loop.startX, loop.startY, loop.endX, loop.endY, loop.cursor);
  if (choice == widgetNumber::about) showAboutBox();
}

}  // namespace

const RenderCursor& mainLoopCursor() {
  return loop.cursor;
}

void runProgram() {
  setUp();
  for (;;) {
    warnAboutLargeLimit();
    if (loop.answer != changeLimitAnswer) renderView(loop.cursor, 16);
    cyclePalette();
    selectRectangle();
    carryOut(runMainMenu());
    outlineTrail.x.fill(0);
    // A pass opened with the right button alone is the last one.
    if (loop.buttons == 2) return;
  }
}

void programEntry() {
  // A fresh start: everything the program keeps begins as it does in a new process.
  viewParameters = {};
  widgetTable = {};
  outlineTrail = {};
  loop = {};
  saveArea.assign(saveAreaWords, 0);
  runProgram();
  endProgram(0);
}
