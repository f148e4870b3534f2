#include "live/front_end_keys.h"

KeyUse keyUse(FrontEndKey key, std::string_view text, bool repeated) {
  if (key == FrontEndKey::none) return text.empty() ? KeyUse::other : KeyUse::program;
  // A held key repeats, and a front end's own key does its part once a press: the break stops
  // the program once, F11 does not switch the display back and forth.
  if (repeated) return KeyUse::repeat;
  switch (key) {
    case FrontEndKey::breakKey:
      return KeyUse::breakKey;
    case FrontEndKey::fullscreen:
      return KeyUse::fullscreen;
    case FrontEndKey::pace:
      return KeyUse::pace;
    case FrontEndKey::screenshot:
      return KeyUse::screenshot;
    case FrontEndKey::film:
      return KeyUse::film;
    case FrontEndKey::none:
      break;
  }
  return KeyUse::other;
}

KeyUse pressKey(LiveBackend& backend, FrontEndKey key, std::string_view text, bool repeated) {
  const KeyUse use = keyUse(key, text, repeated);
  if (use == KeyUse::breakKey) backend.pressBreak();
  if (use == KeyUse::program) backend.typeKey(text);
  return use;
}
