#include "widgets/field_editor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "services/image.h"
#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/screen.h"
#include "services/text.h"
#include "state/fixed_text.h"
#include "state/layout.h"
#include "state/widget_table.h"
#include "widgets/frames.h"
#include "widgets/scratch_image.h"
#include "widgets/widget_colours.h"

namespace {

const std::string backspace{'\b'};

// The empty key is accepted too: it only redraws the field.
bool accepted(const std::string& key) {
  const bool digit = key >= "0" && key <= "9";
  return digit || key == "-" || key == backspace || key == keyText::left || key.empty();
}

bool deletes(const std::string& key) {
  return key == backspace || key == keyText::left;
}

// Typing and deleting happen at the end only. A character typed into a full field is dropped
// again; deleting from an empty field leaves it empty.
void applyKey(std::string& text, const std::string& key) {
  if (!deletes(key)) text += key;
  const std::size_t n = std::max<std::size_t>(text.size(), 1);
  if (n > fieldTextWidth) text.resize(n - 1);
  if (deletes(key)) text.resize(n - 1);
}

}  // namespace

void editField(std::string& text, const std::string& key, float row, float& cursorX,
               float cursorY) {
  if (!accepted(key)) return;
  applyKey(text, key);
  mouseHide();
  // Deleting the last digit of a positive number leaves its sign blank, which goes too.
  text = withoutTrailingBlanks(text);
  drawFieldText(text, row);
  cursorX = static_cast<float>(fieldTextEnd(text.size()));
  drawCursorBar(cursorX, cursorY, widgetColour::white);
}

void drawCursorBar(float x, float top, double colour) {
  drawLine(x, top, x, top + 8, colour);
}

// The text is printed white on black, captured, and put back with XOR onto the white box, so
// that it stands black on white and nothing of an earlier text or bar is left.
void drawFieldText(const std::string& text, float row) {
  const double top = 16 * double(row) + 120;
  setTextColour(15);
  moveTextCursor(static_cast<int>(std::nearbyint(2 * row + 16)), 40);
  printText(text, true);
  if (!text.empty())
    captureRect(fieldTextLeft, top, fieldTextEnd(text.size()) - 1, top + 7, scratchImage);
  fillFieldBox(305, top - 3, 463, top + 11);
  if (!text.empty()) putImage(fieldTextLeft, top, scratchImage, PutVerb::Xor);
}
