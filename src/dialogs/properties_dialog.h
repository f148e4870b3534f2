// The drawing-properties dialog: ten numeric fields, the draw mode and three push buttons.
#pragma once

// Draws the dialog over the picture from the field texts and drawMode, runs it and puts the
// picture back. The pointer is hidden on return.
void runPropertiesDialog();
void drawPropertiesLabels();
// Makes the draw-mode button's text (14 to 17, all 10 characters) the draw mode and shows it on
// the mode line.
void showDrawMode(int index);
// Shows drawMode without its trailing blanks on the mode line, two blanks after it to cover
// what is left of a longer name.
void printDrawMode();
