#include "dialogs/main_menu.h"

#include <string>

#include "services/image.h"
#include "services/mouse.h"
#include "services/screen.h"
#include "services/text.h"
#include "services/wait_key_or_click.h"
#include "state/layout.h"
#include "state/program_state.h"
#include "widgets/button_face.h"
#include "widgets/find_widget.h"

namespace {

constexpr double left = menuRect.x1, top = menuRect.y1, right = menuRect.x2, bottom = menuRect.y2;
constexpr std::int16_t firstItem = widgetNumber::firstMenuItem;
constexpr std::int16_t lastItem = widgetNumber::lastMenuItem;

struct MenuInput {
  float buttons = 0, x = 0, y = 0;
  std::string key;
};

// The choice is made at the hit; where the button comes up does not matter.
void animateChoice(std::int16_t index, MenuInput& in) {
  pressButton(index);
  waitForRelease(in.buttons, in.x, in.y);
  mouseHide();
  releaseButton(index);
}

}  // namespace

void drawMainMenu() {
  setTextColour(7);
  moveTextCursor(20, 30);
  printText("APIE PROGRAMA", true);
  moveTextCursor(24, 30);
  printText("PIESIMO SAVYBES", true);
  moveTextCursor(28, 30);
  printText("BAIGTI", true);
  for (int index = firstItem; index <= lastItem; ++index) drawButtonFace(index);
}

// The pointer is not hidden before drawing: when the menu reopens for the previous selection
// after a right click it is still shown, and the menu draws under it as it is.
std::int16_t runMainMenu() {
  captureRect(left, top, right, bottom, saveArea);
  fillBox(left, top, right, bottom, 0);
  drawMainMenu();
  MenuInput in;
  // A button still held when the menu opens ends the wait at once.
  waitForKeyOrButton(in.buttons, in.x, in.y, in.key);
  mouseHide();
  std::string kind = "main";
  std::int16_t index = 0;
  findWidget(in.x, in.y, in.key, kind, index);
  if (index > lastItem) {
    // Nothing chosen: a held button closes the menu when it comes up, a key needs one more
    // key or click.
    waitKeyOrClick(in.buttons, in.x, in.y, in.key);
    mouseHide();
  } else {
    animateChoice(index, in);
  }
  putImage(left, top, saveArea, PutVerb::Replace);
  return index;
}
