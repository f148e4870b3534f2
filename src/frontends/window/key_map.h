// What the keys of the desktop keyboard are to the program: key texts as a PC keyboard gives
// them, and the break key.
#pragma once

#include <SDL.h>

#include <string>

// Ctrl+Break (on most keyboards Ctrl+Pause).
bool isBreakKey(const SDL_Keysym& key);

// F11, which switches the window to the whole display and back; the program never sees it.
bool isFullscreenKey(const SDL_Keysym& key);

// F10, which switches the render between the full and the period pace. The program never sees
// it in the window, though it is a key of the PC keyboard (and of the replay scripts).
bool isPaceKey(const SDL_Keysym& key);

// F12, which saves the screen as shown into a picture file; the program never sees it.
bool isScreenshotKey(const SDL_Keysym& key);

// The key text of a key pressed without a printable character: a control character such as
// Esc, or NUL and the scan code; "" for keys the program is not given, and for the keys that
// arrive as typed text instead.
std::string keyTextOfKey(const SDL_Keysym& key);

// The key text of typed text: its character when it is one printable ASCII character, else "".
std::string keyTextOfTyped(const char* text);
