#include "dialogs/field_texts.h"

#include "dialogs/draw_mode_line.h"
#include "state/layout.h"
#include "state/view_parameters.h"
#include "state/widget_table.h"
#include "widgets/field_editor.h"

void saveFieldTexts() {
  for (std::int16_t i = widgetNumber::firstField; i <= widgetNumber::lastField; ++i)
    backupTexts[i] = widgetTable[i].text.trimmed();
  backupTexts[drawModeText] = viewParameters.drawMode;
}

void restoreFieldTexts() {
  for (std::int16_t i = widgetNumber::firstField; i <= widgetNumber::lastField; ++i)
    widgetTable[i].text = backupTexts[i];
  viewParameters.drawMode = backupTexts[drawModeText];
  viewParameters.cancelFlag = 1;
}

// The empty key makes the editor draw each field with its new text and leave the text as it
// is. The dialog's own text cursor stays where it was.
void resetFieldTexts() {
  for (std::int16_t i = widgetNumber::firstField; i <= widgetNumber::lastField; ++i) {
    std::string text = defaultTexts[i];
    float cursorX = 0;
    editField(text, "", labelRow(i), cursorX, cursorBarTop(widgetTable[i]));
    widgetTable[i].text = text;
  }
  viewParameters.drawMode = defaultTexts[drawModeText];
  printDrawMode();
}
