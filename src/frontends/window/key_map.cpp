/*
 * Turns SDL key events into the texts the program reads and into the window's own commands. The
 * functions keep no state: a key press goes through both frontEndKeyOf and keyTextOfKey, typed
 * text through keyTextOfTyped. An empty text means nothing to pass on, so a printable key gives
 * its text once, as typed text.
 */
#include "window/key_map.h"

#include "backend/key_text.h"

namespace {

struct KeyText {
  SDL_Scancode key;
  std::string text;
};

// Keys by their place on the keyboard, so that every layout gives the same texts.
const KeyText controlKeys[] = {
    {SDL_SCANCODE_ESCAPE, "\x1b"},
    {SDL_SCANCODE_RETURN, "\r"},
    {SDL_SCANCODE_KP_ENTER, "\r"},
    {SDL_SCANCODE_BACKSPACE, "\b"},
    {SDL_SCANCODE_TAB, "\t"},
    {SDL_SCANCODE_LEFT, keyText::left},
    {SDL_SCANCODE_RIGHT, keyText::right},
    {SDL_SCANCODE_UP, keyText::up},
    {SDL_SCANCODE_DOWN, keyText::down},
    {SDL_SCANCODE_HOME, keyText::home},
    {SDL_SCANCODE_END, keyText::end},
    {SDL_SCANCODE_PAGEUP, keyText::pageUp},
    {SDL_SCANCODE_PAGEDOWN, keyText::pageDown},
    {SDL_SCANCODE_INSERT, keyText::insert},
    {SDL_SCANCODE_DELETE, keyText::del},
};

// The numeric pad without Num Lock is the cursor block.
const KeyText padKeys[] = {
    {SDL_SCANCODE_KP_4, keyText::left},   {SDL_SCANCODE_KP_6, keyText::right},
    {SDL_SCANCODE_KP_8, keyText::up},     {SDL_SCANCODE_KP_2, keyText::down},
    {SDL_SCANCODE_KP_7, keyText::home},   {SDL_SCANCODE_KP_1, keyText::end},
    {SDL_SCANCODE_KP_9, keyText::pageUp}, {SDL_SCANCODE_KP_3, keyText::pageDown},
    {SDL_SCANCODE_KP_0, keyText::insert}, {SDL_SCANCODE_KP_PERIOD, keyText::del},
};

template <std::size_t n>
std::string lookUp(const KeyText (&table)[n], SDL_Scancode key) {
  for (const KeyText& entry : table) {
    if (entry.key == key) return entry.text;
  }
  return {};
}

}  // namespace

FrontEndKey frontEndKeyOf(const SDL_Keysym& key) {
  const bool breakKey = key.scancode == SDL_SCANCODE_PAUSE || key.sym == SDLK_PAUSE;
  if (breakKey && (key.mod & KMOD_CTRL) != 0) return FrontEndKey::breakKey;
  switch (key.scancode) {
    case SDL_SCANCODE_F11:
      return FrontEndKey::fullscreen;
    case SDL_SCANCODE_F10:
      return FrontEndKey::pace;
    case SDL_SCANCODE_F12:
      return FrontEndKey::screenshot;
    default:
      return FrontEndKey::none;
  }
}

std::string keyTextOfKey(const SDL_Keysym& key) {
  // SDL numbers F1 to F10 consecutively, so F3 gives 3. F10 gets a text here although
  // frontEndKeyOf also claims it; pressKey receives both.
  if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F10) {
    return keyText::function(key.scancode - SDL_SCANCODE_F1 + 1);
  }
  // With Num Lock on, the pad's digits find nothing below and are left to typed text; its Enter is
  // in controlKeys and works either way.
  if ((key.mod & KMOD_NUM) == 0) {
    std::string text = lookUp(padKeys, key.scancode);
    if (!text.empty()) return text;
  }
  return lookUp(controlKeys, key.scancode);
}

std::string keyTextOfTyped(const char* text) {
  // The second byte is read only when the first is not the terminator. A letter such as é takes
  // two bytes in UTF-8 and is refused.
  const bool oneCharacter = text[0] != '\0' && text[1] == '\0';
  if (!oneCharacter || text[0] < ' ' || text[0] > '~') return {};
  return std::string(1, text[0]);
}
