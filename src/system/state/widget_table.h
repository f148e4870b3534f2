// The table of the 20 controls of the menu and the drawing-properties dialog.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/draw_mode.h"
#include "state/fixed_text.h"
#include "state/view_parameters.h"

// The characters a numeric field holds.
constexpr std::size_t fieldTextWidth = 10;

struct Widget {
  std::int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  FixedText<5> kind;
  FixedText<2> key;
  FixedText<fieldTextWidth> text;
};

// The groups of the table that the rest of the program relies on.
namespace widgetNumber {
constexpr std::int16_t firstField = 1, lastField = 10;  // the numeric fields, top to bottom
constexpr std::int16_t execute = 11, cancel = 12, defaults = 13;
constexpr std::int16_t firstModeButton = 14, lastModeButton = 17;  // "PSET", "XOR", "AND", "OR"
constexpr std::int16_t about = 18, zoom = 19, quit = 20;           // the menu's items
// The ranges the hit test searches: the dialog's widgets and the menu's items.
constexpr std::int16_t firstDialogWidget = firstField, lastDialogWidget = lastModeButton;
constexpr std::int16_t firstMenuItem = about, lastMenuItem = quit;
}  // namespace widgetNumber

// The parameter each numeric field shows. Field 2, the iteration limit, is the one 32-bit
// parameter and has no entry.
constexpr int limitField = 2;
using FieldParameters = std::array<double ViewParameters::*, widgetNumber::lastField + 1>;
inline constexpr FieldParameters fieldParameters = {
    nullptr,
    &ViewParameters::escapeRadius,
    nullptr,
    &ViewParameters::planeXMin,
    &ViewParameters::planeXMax,
    &ViewParameters::planeYMin,
    &ViewParameters::planeYMax,
    &ViewParameters::screenX1,
    &ViewParameters::screenX2,
    &ViewParameters::screenY1,
    &ViewParameters::screenY2,
};

// What buildWidgetTable puts into entries 1 to 20.
struct WidgetRow {
  double x1, y1, x2, y2;
  const char* kind;
  const char* key;
  const char* text;
};

// Left, top, right, bottom; the kind, the hot key and the text.
inline constexpr WidgetRow widgetRows[] = {
    {144, 148, 480, 164, "langa", "2l", "100000"},  // numeric fields, top to bottom
    {144, 164, 480, 180, "langa", "3l", "50"},
    {144, 180, 480, 196, "langa", "4l", "-1"},
    {144, 196, 480, 212, "langa", "5l", "-1"},
    {144, 212, 480, 228, "langa", "6l", "1"},
    {144, 228, 480, 244, "langa", "7l", "1"},
    {144, 260, 480, 276, "langa", "9l", "1"},
    {144, 276, 480, 292, "langa", "10l", "1"},
    {144, 292, 480, 308, "langa", "11l", "600"},
    {144, 308, 480, 324, "langa", "12l", "460"},
    {146, 357, 255, 387, "vykdk", "V", "Vykdyk"},  // push buttons
    {257, 357, 367, 387, "atsau", "A", "Atsauk"},
    {369, 357, 478, 387, "pradn", "P", "Pradines"},
    {146, 341, 228, 355, "pseta", "S", drawModeName::pset},  // draw-mode buttons
    {229, 341, 311, 355, "xoras", "X", drawModeName::xorOld},
    {312, 341, 395, 355, "andas", "N", drawModeName::andOld},
    {396, 341, 478, 355, "orass", "R", drawModeName::orOld},
    {224, 144, 368, 168, "apiep", "", ""},  // main-menu items
    {224, 176, 368, 200, "opcij", "", ""},
    {224, 208, 368, 232, "baigt", "b", "b"},
};

// Entries 1 to 20; 0 and 21 stay empty.
using WidgetTable = std::array<Widget, 22>;
extern WidgetTable& widgetTable;

// Texts of numeric fields 1 to 10 and, at 11, a draw mode; 0 stays empty.
using FieldTexts = std::array<std::string, 12>;
constexpr int drawModeText = 11;
// The default texts of the fields and the default draw mode: the shortest texts that read as the
// default view's numbers, and its draw mode.
extern FieldTexts& defaultTexts;

// Corners in the order left, top, right, bottom, rounded to whole pixels.
void setWidget(double x1, double y1, double x2, double y2, std::string_view kind,
               std::string_view key, std::string_view text, std::int16_t index);
void buildWidgetTable();

// The text row of a numeric field's label: the number its key begins with.
float labelRow(std::int16_t field);
