/*
 * Two polling loops take a press and then its release; a key ends the second after a single
 * further mouse reading.
 */
#include "platform/wait_key_or_click.h"

#include "platform/keyboard.h"
#include "platform/mouse.h"

void waitKeyOrClick(float& buttons, float& x, float& y, std::string& key) {
  do {
    mouseShow();
    mouseStatus(buttons, x, y);
    key = readKey();
  } while (buttons == 0 && key.empty());
  const float pressed = buttons;
  do {
    mouseShow();
    mouseStatus(buttons, x, y);
  } while (buttons != 0 && key.empty());
  buttons = pressed;
}
