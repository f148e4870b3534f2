// The geometry and the state of the text grid, for the screen operations that reset it.
#pragma once

struct TextGrid {
  int rows;
  int cellHeight;
  int defaultColour;

  // The text mode the program starts in; the 640 x 480 screen's grid before and after
  // setTextGrid(80, 60).
  static TextGrid startingMode() { return {25, 16, 7}; }
  static TextGrid graphicsMode() { return {30, 16, 15}; }
  static TextGrid fineGraphicsMode() { return {60, 8, 15}; }
};

// The text position and colour as they stand.
struct TextState {
  int row, column, colour;
};
TextState textState();

void resetTextGrid(TextGrid grid);
void resetTextGrid(TextGrid grid, int colour);
void homeTextCursor();
