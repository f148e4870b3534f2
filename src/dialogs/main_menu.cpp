#include "dialogs/main_menu.h"

#include <string>

#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/wait_key_or_click.h"
#include "widgets/button_face.h"
#include "widgets/find_widget.h"

namespace {

// The rectangle that encloses the three items.
constexpr double left = 224, top = 144, right = 368, bottom = 232;

constexpr std::int16_t firstItem = 18, lastItem = 20;

struct MenuInput {
  float buttons = 0, x = 0, y = 0;
  std::string key;
};

// Any key or any button ends the wait; a button still held when the menu opens ends it at once.
void waitForKeyOrButton(MenuInput& in) {
  do {
    mouseShow();
    mouseStatus(in.buttons, in.x, in.y);
    in.key = readKey();
  } while (in.key.empty() && in.buttons == 0);
}

void waitForRelease(MenuInput& in) {
  do {
    mouseShow();
    mouseStatus(in.buttons, in.x, in.y);
  } while (in.buttons != 0);
}

// The choice is made at the hit; where the button comes up does not matter.
void animateChoice(std::int16_t index, MenuInput& in) {
  pressButton(index);
  waitForRelease(in);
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
  waitForKeyOrButton(in);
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
