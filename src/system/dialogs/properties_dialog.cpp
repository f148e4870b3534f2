#include "dialogs/properties_dialog.h"

#include <string>

#include "dialogs/draw_mode_line.h"
#include "dialogs/properties_event_loop.h"
#include "services/image.h"
#include "services/mouse.h"
#include "services/screen.h"
#include "services/text.h"
#include "state/layout.h"
#include "state/program_state.h"
#include "state/view_parameters.h"
#include "state/widget_table.h"
#include "widgets/button_face.h"
#include "widgets/field_editor.h"
#include "widgets/frames.h"

namespace {

constexpr double left = dialogRect.x1, top = dialogRect.y1;
constexpr double right = dialogRect.x2, bottom = dialogRect.y2;

struct Label {
  int row, colour;
  const char* text;
};

// Colours 7 and 15 become black and dark grey once a field's strip is shaded over them.
constexpr Label labels[] = {
    {18, 14, "Mandelbroto tasko skaiciavimo duomenys:"},
    {20, 7, "Maks. Z          :             "},
    {22, 7, "Maks. iterac. sk.:             "},
    {24, 7, "X1               :             "},
    {26, 7, "X2               :             "},
    {28, 7, "Y1               :             "},
    {30, 7, "Y2               :             "},
    {32, 7, "Atvaizduojamo lao duomenys:  "},
    {34, 15, "X1(0-640)        :             "},
    {36, 15, "X2(0-640)        :             "},
    {38, 15, "Y1(0-480)        :             "},
    {40, 15, "Y2(0-480)        :             "},
};

struct Caption {
  int index, row, column;
};

constexpr Caption pushButtons[] = {{widgetNumber::execute, 47, 23},
                                   {widgetNumber::cancel, 47, 37},
                                   {widgetNumber::defaults, 47, 50}};
constexpr Caption modeButtons[] = {{widgetNumber::firstModeButton, 44, 23},
                                   {widgetNumber::firstModeButton + 1, 44, 33},
                                   {widgetNumber::firstModeButton + 2, 44, 44}};
// Printed with its blanks, the last caption would run past the dialog's right edge.
constexpr Caption orButton{widgetNumber::lastModeButton, 44, 54};

void drawField(std::int16_t index) {
  const Widget& w = widgetTable[index];
  shadeRect(w.x1, w.y1, w.x2, w.y2);
  drawFieldText(w.text.trimmed(), labelRow(index));
}

// The caption goes on black in the current text colour; the face then shades it with the rest
// of the button.
void drawButton(const Caption& c, const std::string& caption) {
  moveTextCursor(c.row, c.column);
  printText(caption, true);
  drawButtonFace(c.index);
}

void drawModeLine() {
  setTextColour(12);
  moveTextCursor(42, 20);
  printText("Tasko spalvos charakteristika:   ", false);
  printDrawMode();
}

// The field values leave the text colour at 15 for the push buttons' captions, the mode line at
// 2 for the mode buttons'.
void drawDialog() {
  fillBox(left, top, right, bottom, 0);
  drawPropertiesLabels();
  for (std::int16_t index = widgetNumber::firstField; index <= widgetNumber::lastField; ++index)
    drawField(index);
  for (const Caption& c : pushButtons) drawButton(c, widgetTable[c.index].text.str());
  drawModeLine();
  for (const Caption& c : modeButtons) drawButton(c, widgetTable[c.index].text.str());
  drawButton(orButton, widgetTable[orButton.index].text.trimmed());
  drawRaisedFrame(left, top, right, bottom);
}

}  // namespace

void runPropertiesDialog() {
  mouseHide();
  captureRect(left, top, right, bottom, saveArea);
  drawDialog();
  propertiesEventLoop();
  mouseHide();
  putImage(left, top, saveArea, PutVerb::Replace);
}

void drawPropertiesLabels() {
  for (const Label& label : labels) {
    setTextColour(label.colour);
    moveTextCursor(label.row, 20);
    printText(label.text, true);
  }
}
