// The keys a live front end keeps for itself, the same in the desktop window and the web page:
// Ctrl+Break stops the program, F11 switches to the whole display and back, F10 switches the
// pace, F12 saves the screen as shown; the page alone films its canvas by F9 (in the window, which
// does not film, F9 stays the program's). The program sees none of them, and a held key's repeats
// do none of it again. Each front end only tells which of its key events these are.
#pragma once

#include <string_view>

#include "live/live_backend.h"

enum class FrontEndKey { none, breakKey, fullscreen, pace, screenshot, film };

// What a key press comes to.
enum class KeyUse {
  other,       // neither the program's nor the front end's: the page leaves it to the browser
  program,     // its text went to the program
  breakKey,    // the program stops at its next poll
  fullscreen,  // for the front end to do
  pace,        // for the front end to do
  screenshot,  // for the front end to do
  film,        // for the front end to do
  repeat,      // a repeat of a front end's own key, which does nothing
};

// The use of a press of the key, or of a key with this text for the program when it is none of
// the front end's ("" when the program is not given it); repeated when the key is held down.
KeyUse keyUse(FrontEndKey key, std::string_view text, bool repeated);

// Presses the key: the program gets its text or the break from the backend, and the front end
// the use, to do its own part.
KeyUse pressKey(LiveBackend& backend, FrontEndKey key, std::string_view text, bool repeated);
