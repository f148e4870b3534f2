// Editing the numeric fields of the drawing-properties dialog, one key at a time, at the end
// of the text only.
#pragma once

#include <string>

// Applies a digit, "-", backspace, left arrow or the empty key to the field text (given and
// returned without trailing blanks), redraws the field of that label row and puts cursorX on
// the column of the text cursor bar, drawn in white. Any other key changes and draws nothing.
// The pointer is hidden on return from an accepted key.
void editField(std::string& text, const std::string& key, float row, float& cursorX, float cursorY);
// The text cursor bar of a field: 9 pixels down from its top row.
void drawCursorBar(float x, float top, double colour);
// Shows the text (no trailing blanks) black on the field's white box. The pointer must be
// hidden; the text colour is 15 afterwards.
void drawFieldText(const std::string& text, float row);
