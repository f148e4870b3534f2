// The draw mode as the dialog's mode line shows it, for the dialog, its buttons and its defaults.
#pragma once

// Makes the draw-mode button's text (14 to 17, all 10 characters) the draw mode and shows it on
// the mode line.
void showDrawMode(int index);
// Shows drawMode without its trailing blanks on the mode line, two blanks after it to cover
// what is left of a longer name.
void printDrawMode();
