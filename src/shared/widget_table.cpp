/*
 * Fills the widget table and the default texts. buildWidgetTable walks the constant rows in order
 * and hands each to setWidget, which rounds the corners and stores the entry under a running index
 * that starts at 1. A row's place in the list is therefore its widget number: the eleventh row,
 * "vykdk", becomes widget 11, and inserting a row shifts all those after it.
 */
#include "shared/widget_table.h"

#include <cmath>

#include "shared/view_parameters.h"

WidgetTable widgetTable;
std::array<std::string, 12> defaultTexts;

namespace {

// In the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
std::int16_t wholePixel(double v) {
  return static_cast<std::int16_t>(std::nearbyint(v));
}

struct WidgetRow {
  double x1, y1, x2, y2;
  const char* kind;
  const char* key;
  const char* text;
};

// Left, top, right, bottom; the kind, the hot key and the text.
constexpr WidgetRow rows[] = {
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
    {146, 341, 228, 355, "pseta", "S", "PSET"},  // draw-mode buttons
    {229, 341, 311, 355, "xoras", "X", "XOR"},
    {312, 341, 395, 355, "andas", "N", "AND"},
    {396, 341, 478, 355, "orass", "R", "OR"},
    {224, 144, 368, 168, "apiep", "", ""},  // main-menu items
    {224, 176, 368, 200, "opcij", "", ""},
    {224, 208, 368, 232, "baigt", "b", "b"},
};

}  // namespace

void setWidget(double x1, double y1, double x2, double y2, std::string_view kind,
               std::string_view key, std::string_view text, std::int16_t index) {
  // The index is not checked here; it must lie between 0 and 21.
  Widget& w = widgetTable[index];
  w.x1 = wholePixel(x1);
  w.x2 = wholePixel(x2);
  w.y1 = wholePixel(y1);
  w.y2 = wholePixel(y2);
  w.kind = kind;
  w.key = key;
  w.text = text;
}

void buildWidgetTable() {
  // These differ from the field texts in the rows: field 1 starts as "100000", but its default is
  // "2".
  defaultTexts = {"", "2", "50", "-2", "0.5", "-1", "1", "0", "600", "0", "460", "PSET"};
  viewParameters.drawMode = "PSET";
  std::int16_t index = 1;
  for (const WidgetRow& r : rows) setWidget(r.x1, r.y1, r.x2, r.y2, r.kind, r.key, r.text, index++);
}
