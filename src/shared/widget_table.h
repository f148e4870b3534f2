// The table of the 20 controls of the menu and the drawing-properties dialog.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/fixed_text.h"

struct Widget {
  std::int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  FixedText<5> kind;
  FixedText<2> key;
  FixedText<10> text;
};

// Entries 1 to 20; 0 and 21 stay empty.
using WidgetTable = std::array<Widget, 22>;
extern WidgetTable widgetTable;

// The default texts of numeric fields 1 to 10 and, at 11, the default draw mode.
extern std::array<std::string, 12> defaultTexts;

// Corners in the order left, top, right, bottom, rounded to whole pixels.
void setWidget(double x1, double y1, double x2, double y2, std::string_view kind,
               std::string_view key, std::string_view text, std::int16_t index);
void buildWidgetTable();
