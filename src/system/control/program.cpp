#include "control/program.h"

#include <cstdint>

#include "control/zoom.h"
#include "dialogs/about_box.h"
#include "dialogs/iteration_warning.h"
#include "dialogs/main_menu.h"
#include "effects/colour_cycling.h"
#include "effects/outline_trail.h"
#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/screen.h"
#include "services/stop.h"
#include "state/program_state.h"
#include "state/view_parameters.h"
#include "state/widget_table.h"

namespace {

MainLoopState& loop = programState.mainLoop;

void setUp() {
  // The text screen the program starts in is cleared first; the mode then clears its own.
  clearScreen();
  setScreenMode();
  setTextGrid(80, 60);
  mouseStart();
  mouseReset();
  mouseHide();
  buildWidgetTable();
  viewParameters = defaultView;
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
    // Empty since the erase already; kept as the pass's own last step, which costs nothing.
    outlineTrail.x.fill(0);
    // A pass opened with the right button alone is the last one.
    if (loop.buttons == 2) return;
  }
}

void programEntry() {
  // A fresh start: everything the program keeps begins as it does in a new process.
  programState = {};
  saveArea.assign(saveAreaWords, 0);
  runProgram();
  endProgram(0);
}
