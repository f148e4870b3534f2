// Where the pop-ups and the field texts lie on the screen, for those that draw them and those
// that look at what is drawn.
#pragma once

#include "shared/widget_table.h"

// Both corners included.
struct ScreenRect {
  double x1, y1, x2, y2;
};

// The drawing-properties dialog, and the warning, which takes the same place.
constexpr ScreenRect dialogRect{144, 132, 480, 389};
// The About box: the dialog's upper part.
constexpr ScreenRect aboutBoxRect{dialogRect.x1, dialogRect.y1, dialogRect.x2, 269};
// The menu: the rectangle that encloses its items.
constexpr ScreenRect menuRect{widgetRows[widgetNumber::firstMenuItem - 1].x1,
                              widgetRows[widgetNumber::firstMenuItem - 1].y1,
                              widgetRows[widgetNumber::lastMenuItem - 1].x2,
                              widgetRows[widgetNumber::lastMenuItem - 1].y2};

// The pixel column where every numeric field's text begins; each character takes 8.
constexpr double fieldTextLeft = 312;
