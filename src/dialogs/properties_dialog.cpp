#include "dialogs/properties_dialog.h"

#include <string>

#include "dialogs/properties_event_loop.h"
#include "platform/image.h"
#include "platform/mouse.h"
#include "platform/number_text.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "shared/view_parameters.h"
#include "widgets/button_face.h"
#include "widgets/field_editor.h"
#include "widgets/frames.h"
#include "shared/widget_table.h"

namespace {

constexpr double left = 144, top = 132, right = 480, bottom = 389;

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

constexpr Caption pushButtons[] = {{11, 47, 23}, {12, 47, 37}, {13, 47, 50}};
constexpr Caption modeButtons[] = {{14, 44, 23}, {15, 44, 33}, {16, 44, 44}};
// Printed with its blanks, the last caption would run past the dialog's right edge.
constexpr Caption orButton{17, 44, 54};

void drawField(int index) {
  const Widget& w = widgetTable[index];
  shadeRect(w.x1, w.y1, w.x2, w.y2);
  drawFieldText(w.text.trimmed(), static_cast<float>(parseNumber(w.key.str())));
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
  for (int index = 1; index <= 10; ++index) drawField(index);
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
