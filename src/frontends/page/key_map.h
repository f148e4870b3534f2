// What the keys of a browser's keyboard are to the program: the key texts the desktop window
// gives for the same keys, and the keys the page keeps for itself.
#pragma once

#include <string>
#include <string_view>

#include "live/front_end_keys.h"

// A key press as the page's keydown event reports it: the key's place on the keyboard
// (KeyboardEvent.code), what it means in the current layout (KeyboardEvent.key) and the
// modifiers held.
struct PageKey {
  std::string_view code;
  std::string_view key;
  bool ctrl = false, alt = false, meta = false;
};

// Which of the front end's own keys this is (live/front_end_keys.h): Ctrl+Break (on most
// keyboards Ctrl+Pause; browsers name Break "Cancel" when Ctrl is held), F11, F10, F12 or F9.
FrontEndKey frontEndKeyOf(const PageKey& key);

// The key text the program is given for the key, as a PC keyboard gives it: the character of
// a printable key, a control character such as Esc, or NUL and the scan code; "" for keys the
// program is not given.
std::string keyTextOf(const PageKey& key);
