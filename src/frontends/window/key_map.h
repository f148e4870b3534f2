// What the keys of the desktop keyboard are: key texts as a PC keyboard gives them, and the
// window's own keys.
#pragma once

#include <SDL.h>

#include <string>

#include "live/front_end_keys.h"

// Which of the front end's own keys this is (live/front_end_keys.h): Ctrl+Break (on most
// keyboards Ctrl+Pause), F11, F10 or F12.
FrontEndKey frontEndKeyOf(const SDL_Keysym& key);

// The key text of a key pressed without a printable character: a control character such as
// Esc, or NUL and the scan code; "" for keys the program is not given, and for the keys that
// arrive as typed text instead.
std::string keyTextOfKey(const SDL_Keysym& key);

// The key text of typed text: its character when it is one printable ASCII character, else "".
std::string keyTextOfTyped(const char* text);
