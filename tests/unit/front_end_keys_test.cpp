// The keys the window and the page keep for themselves: one policy for both, and both telling
// the same keys apart.
#include "live/front_end_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "backend/key_text.h"
#include "page/key_map.h"
#include "window/key_map.h"

namespace {

TEST(FrontEndKeys, OwnKeysActOncePerPressAndOtherKeysGoToTheProgram) {
  struct Case {
    FrontEndKey key;
    std::string text;
    bool repeated;
    KeyUse use;
  };
  using enum FrontEndKey;
  const Case cases[] = {
      {none, "a", false, KeyUse::program},
      {none, "a", true, KeyUse::program},  // the program sees a held key's repeats
      {none, "", false, KeyUse::other},
      {none, "", true, KeyUse::other},
      {breakKey, "", false, KeyUse::breakKey},
      {breakKey, "", true, KeyUse::repeat},
      {fullscreen, "", false, KeyUse::fullscreen},
      {fullscreen, "", true, KeyUse::repeat},
      // F10 has a key text, which the program is not given: the pace takes the key.
      {pace, keyText::function(10), false, KeyUse::pace},
      {pace, keyText::function(10), true, KeyUse::repeat},
      {screenshot, "", false, KeyUse::screenshot},
      {screenshot, "", true, KeyUse::repeat},
      // F9 too: the program is not given its key text while the page films by it.
      {film, keyText::function(9), false, KeyUse::film},
      {film, keyText::function(9), true, KeyUse::repeat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.key) << ", text of " << c.text.size()
                                    << (c.repeated ? ", repeated" : ", pressed"));
    EXPECT_EQ(keyUse(c.key, c.text, c.repeated), c.use);
  }
}

SDL_Keysym sdlKey(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.scancode = scancode;
  key.sym = SDL_GetKeyFromScancode(scancode);
  key.mod = mod;
  return key;
}

// The same key pressed in the window and in the page is the same key to the front end.
TEST(FrontEndKeys, TheWindowAndThePageTellTheSameKeysApart) {
  struct Case {
    SDL_Keysym window;
    PageKey page;
    FrontEndKey key;
  };
  const Case cases[] = {
      {sdlKey(SDL_SCANCODE_PAUSE, KMOD_LCTRL), {"Pause", "Cancel", true}, FrontEndKey::breakKey},
      {sdlKey(SDL_SCANCODE_PAUSE), {"Pause", "Pause"}, FrontEndKey::none},
      {sdlKey(SDL_SCANCODE_F11), {"F11", "F11"}, FrontEndKey::fullscreen},
      {sdlKey(SDL_SCANCODE_F10), {"F10", "F10"}, FrontEndKey::pace},
      {sdlKey(SDL_SCANCODE_F12), {"F12", "F12"}, FrontEndKey::screenshot},
      {sdlKey(SDL_SCANCODE_F8), {"F8", "F8"}, FrontEndKey::none},
      {sdlKey(SDL_SCANCODE_C, KMOD_LCTRL), {"KeyC", "c", true}, FrontEndKey::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page.code);
    EXPECT_EQ(frontEndKeyOf(c.window), c.key) << "in the window";
    EXPECT_EQ(frontEndKeyOf(c.page), c.key) << "in the page";
  }
}

// Only the page films: the window leaves F9 to the program.
TEST(FrontEndKeys, F9FilmsInThePageAndIsTheProgramsInTheWindow) {
  EXPECT_EQ(frontEndKeyOf({"F9", "F9"}), FrontEndKey::film);
  EXPECT_EQ(frontEndKeyOf(sdlKey(SDL_SCANCODE_F9)), FrontEndKey::none);
  EXPECT_EQ(keyTextOfKey(sdlKey(SDL_SCANCODE_F9)), keyText::function(9));
}

}  // namespace
