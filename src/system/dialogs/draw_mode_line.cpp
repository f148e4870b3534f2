#include "dialogs/draw_mode_line.h"

#include "services/text.h"
#include "state/fixed_text.h"
#include "state/view_parameters.h"
#include "state/widget_table.h"

void showDrawMode(int index) {
  viewParameters.drawMode = widgetTable[index].text.str();
  printDrawMode();
}

// A name carried with its blanks would print past the dialog's right edge, outside the region
// that is put back when it closes.
void printDrawMode() {
  moveTextCursor(42, 53);
  setTextColour(2);
  printText(withoutTrailingBlanks(viewParameters.drawMode) + "  ", true);
}
