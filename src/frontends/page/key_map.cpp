#include "page/key_map.h"

#include "backend/key_text.h"

namespace {

struct KeyText {
  std::string_view name;
  std::string text;
};

// Keys by their place on the keyboard, so that every layout gives the same texts.
const KeyText controlKeys[] = {
    {"Escape", "\x1b"},
    {"Enter", "\r"},
    {"NumpadEnter", "\r"},
    {"Backspace", "\b"},
    {"Tab", "\t"},
    {"ArrowLeft", keyText::left},
    {"ArrowRight", keyText::right},
    {"ArrowUp", keyText::up},
    {"ArrowDown", keyText::down},
    {"Home", keyText::home},
    {"End", keyText::end},
    {"PageUp", keyText::pageUp},
    {"PageDown", keyText::pageDown},
    {"Insert", keyText::insert},
    {"Delete", keyText::del},
};

// The numeric pad without Num Lock is the cursor block; browsers then name its keys by the
// cursor key they stand for.
const KeyText padKeys[] = {
    {"ArrowLeft", keyText::left}, {"ArrowRight", keyText::right},  {"ArrowUp", keyText::up},
    {"ArrowDown", keyText::down}, {"Home", keyText::home},         {"End", keyText::end},
    {"PageUp", keyText::pageUp},  {"PageDown", keyText::pageDown}, {"Insert", keyText::insert},
    {"Delete", keyText::del},
};

template <std::size_t n>
std::string lookUp(const KeyText (&table)[n], std::string_view name) {
  for (const KeyText& entry : table) {
    if (entry.name == name) return entry.text;
  }
  return {};
}

// F1 to F10 by the number in the key's name.
int functionKeyNumber(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int n = 0;
  for (const char c : code.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 10 ? n : 0;
}

// One printable ASCII character typed without Ctrl, Alt or Meta, which give no text.
bool typesCharacter(const PageKey& key) {
  return !key.ctrl && !key.alt && !key.meta && key.key.size() == 1 && key.key[0] >= ' ' &&
         key.key[0] <= '~';
}

}  // namespace

FrontEndKey frontEndKeyOf(const PageKey& key) {
  const bool breakKey = key.code == "Pause" || key.key == "Pause" || key.key == "Cancel";
  if (breakKey && key.ctrl) return FrontEndKey::breakKey;
  if (key.code == "F11") return FrontEndKey::fullscreen;
  if (key.code == "F10") return FrontEndKey::pace;
  if (key.code == "F12") return FrontEndKey::screenshot;
  if (key.code == "F9") return FrontEndKey::film;
  return FrontEndKey::none;
}

std::string keyTextOf(const PageKey& key) {
  if (const int n = functionKeyNumber(key.code); n != 0) return keyText::function(n);
  if (typesCharacter(key)) return std::string(1, key.key[0]);
  if (key.code.starts_with("Numpad") && key.code != "NumpadEnter") return lookUp(padKeys, key.key);
  return lookUp(controlKeys, key.code);
}
