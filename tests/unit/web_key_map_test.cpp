// The page's keys: the key texts the desktop window gives for the same keys, by the browser's
// names of them, and the keys the page keeps for itself.
#include <gtest/gtest.h>

#include <string>

#include "page/key_map.h"
#include "services/keyboard.h"

namespace {

struct KeyCase {
  PageKey key;
  std::string text;
};

TEST(WebKeyMap, KeysGiveTheDesktopWindowsKeyTexts) {
  const std::string none;
  const KeyCase cases[] = {
      {{"Escape", "Escape"}, "\x1b"},
      {{"Enter", "Enter"}, "\r"},
      {{"NumpadEnter", "Enter"}, "\r"},
      {{"Backspace", "Backspace"}, "\b"},
      {{"Tab", "Tab"}, "\t"},
      {{"ArrowLeft", "ArrowLeft"}, keyText::left},
      {{"ArrowDown", "ArrowDown"}, keyText::down},
      {{"Delete", "Delete"}, keyText::del},
      {{"PageUp", "PageUp"}, std::string{'\0', char(73)}},
      {{"F1", "F1"}, keyText::function(1)},
      {{"F10", "F10"}, keyText::function(10)},
      {{"KeyB", "b"}, "b"},
      {{"KeyB", "B"}, "B"},
      {{"KeyT", "t"}, "t"},
      {{"Digit7", "7"}, "7"},
      {{"Minus", "-"}, "-"},
      {{"Space", " "}, " "},
      // Another layout: the character the key types.
      {{"KeyY", "z"}, "z"},
      // The numeric pad: digits with Num Lock, the cursor block without.
      {{"Numpad4", "4"}, "4"},
      {{"NumpadSubtract", "-"}, "-"},
      {{"Numpad4", "ArrowLeft"}, keyText::left},
      {{"Numpad1", "End"}, keyText::end},
      {{"NumpadDecimal", "Delete"}, keyText::del},
      // Keys the program is not given.
      {{"F11", "F11"}, none},
      {{"F12", "F12"}, none},
      {{"ShiftLeft", "Shift"}, none},
      {{"Digit1", "\xc4\x85"}, none},  // a Lithuanian letter, outside ASCII
      {{"BracketLeft", "Dead"}, none},
      {{"KeyA", "a", true}, none},
      {{"KeyA", "a", false, true}, none},
      {{"KeyA", "a", false, false, true}, none},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key.code << " / " << c.key.key);
    EXPECT_EQ(keyTextOf(c.key), c.text);
  }
}

TEST(WebKeyMap, CtrlWithPauseOrBreakIsTheBreakKey) {
  EXPECT_EQ(frontEndKeyOf({"Pause", "Pause", true}), FrontEndKey::breakKey);
  EXPECT_EQ(frontEndKeyOf({"Pause", "Cancel", true}), FrontEndKey::breakKey);
  EXPECT_EQ(frontEndKeyOf({"", "Cancel", true}), FrontEndKey::breakKey);
  EXPECT_EQ(frontEndKeyOf({"Pause", "Pause"}), FrontEndKey::none);
  EXPECT_EQ(frontEndKeyOf({"KeyC", "c", true}), FrontEndKey::none);
}

TEST(WebKeyMap, F11F10F12AndF9AreThePagesOwn) {
  EXPECT_EQ(frontEndKeyOf({"F11", "F11"}), FrontEndKey::fullscreen);
  EXPECT_EQ(frontEndKeyOf({"F10", "F10"}), FrontEndKey::pace);
  EXPECT_EQ(frontEndKeyOf({"F12", "F12"}), FrontEndKey::screenshot);
  EXPECT_EQ(frontEndKeyOf({"F9", "F9"}), FrontEndKey::film);
  EXPECT_EQ(frontEndKeyOf({"F1", "F1"}), FrontEndKey::none);
  EXPECT_EQ(frontEndKeyOf({"F8", "F8"}), FrontEndKey::none);
}

}  // namespace
