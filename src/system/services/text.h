// The text grid: 8-pixel-wide cells printed with the built-in console font.
#pragma once

#include <string_view>

#include "services/text_grid.h"

void setTextColour(int colour);
void moveTextCursor(int row, int column);
// Prints from the text position; each character repaints its whole cell (glyph in the text
// colour, the rest in colour 0).
void printText(std::string_view text, bool lineBreak);
// formatNumber of the 32-bit value and one blank, no line break.
void printNumber(float value);
