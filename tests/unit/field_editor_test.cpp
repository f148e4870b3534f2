#include "widgets/field_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/screen.h"
#include "services/text.h"
#include "support/screen_fixture.h"

namespace {

// A colour no field uses, so that pixels left alone show.
constexpr int background = 5;

float barTop(float row) {
  return 16 * row + 120;
}

// The screen in the background colour with the field of that row showing the text black on
// its white box.
Screen fieldShowing(const std::string& text, float row) {
  const int r = static_cast<int>(row);
  const auto glyphs = captionPixels(2 * r + 16, 40, text);
  Screen expected;
  expected.pixels.fill(background);
  for (int y = 16 * r + 118; y <= 16 * r + 130; ++y)
    for (int x = 306; x <= 462; ++x)
      expected.pixels[y * screenWidth + x] = glyphs.contains({x, y}) ? 0 : 15;
  return expected;
}

struct Edit {
  std::string text;
  float cursorX = -1;
  bool pointerShownAfter = true;
  Screen before, after;
};

// Edits a field that shows a full row of eights and a black bar after them, with the pointer
// shown, so that whatever the editor leaves of them shows.
Edit editOnScreen(const std::string& text, const std::string& key, float row) {
  Edit e;
  e.text = text;
  TestBackend b;
  const int status = onFreshScreen(b, [&] {
    fillBox(0, 0, 639, 479, background);
    drawFieldText("8888888888", row);
    drawLine(392, barTop(row), 392, barTop(row) + 8, 0);
    e.before = screen;
    mouseShow();
    editField(e.text, key, row, e.cursorX, barTop(row));
    e.pointerShownAfter = pointerVisible();
  });
  EXPECT_EQ(status, 0) << b.reports;
  e.after = screen;
  return e;
}

const std::string backspace = "\b";

// Whatever the key, the field then shows only the new text: the eights and the black bar are
// gone, and the new bar is white on white.
TEST(FieldEditor, AcceptedKeys) {
  const struct {
    const char* what;
    std::string text, key;
    float row;
    std::string textAfter;
    float cursorX;
  } cases[] = {
      {"a digit after a leading blank", " 2", "7", 2, " 27", 336},
      {"a digit into a full field", "1234567890", "5", 3, "1234567890", 392},
      {"the digit that fills the field", "123456789", "0", 12, "1234567890", 392},
      {"backspace", "0.5", backspace, 4, "0.", 328},
      {"left arrow", "0.5", keyText::left, 5, "0.", 328},
      {"backspace in an empty field", "", backspace, 6, "", 312},
      {"left arrow in an empty field", "", keyText::left, 7, "", 312},
      {"backspace leaving only the sign blank", " 2", backspace, 9, "", 312},
      {"backspace in a full field", "-123456789", backspace, 10, "-12345678", 384},
      {"minus after digits", "12", "-", 11, "12-", 336},
      {"minus into an empty field", "", "-", 2, "-", 320},
      {"the first digit", "", "0", 12, "0", 320},
      {"the last digit", "-1", "9", 7, "-19", 336},
      {"the empty key", "0.5", "", 9, "0.5", 336},
      {"the empty key on an empty field", "", "", 2, "", 312},
  };
  for (const auto& c : cases) {
    const Edit e = editOnScreen(c.text, c.key, c.row);
    EXPECT_EQ(e.text, c.textAfter) << c.what;
    EXPECT_EQ(e.cursorX, c.cursorX) << c.what;
    EXPECT_FALSE(e.pointerShownAfter) << c.what;
    EXPECT_EQ(e.after.pixels, fieldShowing(c.textAfter, c.row).pixels) << c.what;
  }
}

TEST(FieldEditor, IgnoredKeysChangeAndDrawNothing) {
  const std::string keys[] = {".", "+", "a", "E", "/", ":", " ", "\r", "\x1b", keyText::right,
                              keyText::del, keyText::home,
                              // NUL and a scan code that happens to be a digit's code.
                              std::string{'\0', '5'}};
  for (const std::string& key : keys) {
    const Edit e = editOnScreen(" 2", key, 4);
    EXPECT_EQ(e.text, " 2");
    EXPECT_EQ(e.cursorX, -1) << "cursorX is left alone";
    EXPECT_TRUE(e.pointerShownAfter);
    EXPECT_EQ(e.after.pixels, e.before.pixels);
  }
}

TEST(FieldEditor, DrawsTheTextBlackOnTheWhiteBoxOfItsRow) {
  for (const float row : {2.0f, 7.0f, 9.0f, 12.0f}) {
    for (const std::string text : {"-0.123E-07", " 460", ""}) {
      int colourAfter = -1;
      TestBackend b;
      onFreshScreen(b, [&] {
        fillBox(0, 0, 639, 479, background);
        setTextColour(3);
        drawFieldText(text, row);
        colourAfter = textState().colour;
      });
      const Screen drawn = screen;
      EXPECT_EQ(drawn.pixels, fieldShowing(text, row).pixels) << row << " '" << text << "'";
      EXPECT_EQ(colourAfter, 15);
    }
  }
}

}  // namespace
