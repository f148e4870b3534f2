#include "dialogs/field_texts.h"

#include "dialogs/draw_mode_line.h"
#include "shared/view_parameters.h"
#include "widgets/field_editor.h"
#include "shared/widget_table.h"

namespace {

constexpr int fieldCount = 10;
constexpr int modeEntry = 11;

// The label rows of the fields: two blocks, with the heading of the second on row 8.
float fieldRow(int field) {
  return static_cast<float>(field <= 6 ? field + 1 : field + 2);
}

}  // namespace

void saveFieldTexts() {
  for (int i = 1; i <= fieldCount; ++i) backupTexts[i] = widgetTable[i].text.trimmed();
  backupTexts[modeEntry] = viewParameters.drawMode;
}

void restoreFieldTexts() {
  for (int i = 1; i <= fieldCount; ++i) widgetTable[i].text = backupTexts[i];
  viewParameters.drawMode = backupTexts[modeEntry];
  viewParameters.cancelFlag = 1;
}

// The empty key makes the editor draw each field with its new text and leave the text as it
// is. The dialog's own text cursor stays where it was.
void resetFieldTexts() {
  for (int i = 1; i <= fieldCount; ++i) {
    std::string text = defaultTexts[i];
    float cursorX = 0;
    editField(text, "", fieldRow(i), cursorX, static_cast<float>(widgetTable[i].y1 + 4));
    widgetTable[i].text = text;
  }
  viewParameters.drawMode = defaultTexts[modeEntry];
  printDrawMode();
}
