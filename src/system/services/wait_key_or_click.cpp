#include "services/wait_key_or_click.h"

#include "services/keyboard.h"
#include "services/mouse.h"

void waitForKeyOrButton(float& buttons, float& x, float& y, std::string& key) {
  do {
    mouseShow();
    mouseStatus(buttons, x, y);
    key = readKey();
  } while (buttons == 0 && key.empty());
}

void waitForRelease(float& buttons, float& x, float& y) {
  do {
    mouseShow();
    mouseStatus(buttons, x, y);
  } while (buttons != 0);
}

// After a key the status is read once more all the same, as the release is waited for by a
// loop that tests at its end.
void waitKeyOrClick(float& buttons, float& x, float& y, std::string& key) {
  waitForKeyOrButton(buttons, x, y, key);
  const float pressed = buttons;
  if (key.empty()) {
    waitForRelease(buttons, x, y);
  } else {
    mouseShow();
    mouseStatus(buttons, x, y);
  }
  buttons = pressed;
}
