/*
 * Fills the control table from the constant rows and derives the default field texts from the
 * default view, whose draw mode it also makes the current one.
 */
#include "state/widget_table.h"

#include <cmath>
#include <string>

#include "backend/decimal_text.h"
#include "services/number_text.h"
#include "state/view_parameters.h"

namespace {

std::int16_t wholePixel(double v) {
  return static_cast<std::int16_t>(std::nearbyint(v));
}

// The limit is a float, so a pointer to a double member cannot reach it; its entry is null and
// must not be dereferenced.
double defaultValue(int field) {
  return field == limitField ? defaultView.iterationLimit : defaultView.*fieldParameters[field];
}

}  // namespace

void setWidget(double x1, double y1, double x2, double y2, std::string_view kind,
               std::string_view key, std::string_view text, std::int16_t index) {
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
  for (int i = widgetNumber::firstField; i <= widgetNumber::lastField; ++i)
    defaultTexts[i] = shortestDecimal(defaultValue(i));
  defaultTexts[drawModeText] = defaultView.drawMode;
  viewParameters.drawMode = defaultView.drawMode;
  std::int16_t index = 1;
  for (const WidgetRow& r : widgetRows)
    setWidget(r.x1, r.y1, r.x2, r.y2, r.kind, r.key, r.text, index++);
}

float labelRow(std::int16_t field) {
  // The two-character key cuts "10l" to "10", which still reads as row 10.
  return static_cast<float>(parseNumber(widgetTable[field].key.str()));
}
