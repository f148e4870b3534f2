// Where the pop-ups and the field texts lie on the screen.
#pragma once

#include <cstddef>

#include "state/widget_table.h"

// Both corners included.
struct ScreenRect {
  double x1, y1, x2, y2;
};

// The drawing-properties dialog, and the warning, which takes the same place.
constexpr ScreenRect dialogRect{144, 132, 480, 389};
// The About box: the dialog's upper part.
constexpr ScreenRect aboutBoxRect{dialogRect.x1, dialogRect.y1, dialogRect.x2, 269};
// The menu: the rectangle that encloses its items, from the first one's top left corner to the
// last one's bottom right.
constexpr ScreenRect enclosing(const WidgetRow& first, const WidgetRow& last) {
  return {first.x1, first.y1, last.x2, last.y2};
}
constexpr ScreenRect menuRect = enclosing(widgetRows[widgetNumber::firstMenuItem - 1],
                                          widgetRows[widgetNumber::lastMenuItem - 1]);

// The pixel column where every numeric field's text begins; each character takes 8.
constexpr double fieldTextLeft = 312;
// Just past the last character of a field's text: where its text cursor bar stands.
constexpr double fieldTextEnd(std::size_t length) {
  return fieldTextLeft + 8 * static_cast<double>(length);
}
// The top row of a field's text cursor bar.
inline float cursorBarTop(const Widget& field) {
  return static_cast<float>(field.y1 + 4);
}
