// The 640 x 480 screen of 16 palette colours and its drawing operations.
//
// Pixel positions are reals made whole by rounding to nearest, ties to even; a position off
// the screen is simply not drawn (also one too large for any integer). Colours are whole
// numbers of which only the low 8 bits count: 0 to 15 draw as themselves, 16 to 255 as 15.
#pragma once

#include <cstdint>

#include "backend/screen_record.h"

// The one display. The system changes it only through the operations below; a front end sees
// it at the mouse polls (PollContext::screen).
extern Screen screen;

// How many times the pixels have been written so far. Where the count has not moved, the
// pixels are as they were: a watcher of every poll learns that without comparing the screen.
std::uint64_t screenWrites();
// The write count just after the last write that reached row y (0 for a row never written): a
// row whose mark is no later than the count at some moment is as it was then, so a watcher
// compares only the rows written since it last looked.
std::uint64_t lastWriteOfRow(int y);

// The display as it is when the program starts, before any mode is set.
void resetDisplay();

void clearScreen();
void setScreenMode();
void setTextGrid(int columns, int rows);

void setPixel(double x, double y, double colour);
// The pixel's index 0 to 15, or -1 for a position off the screen.
int getPixel(double x, double y);
void drawLine(double x1, double y1, double x2, double y2, double colour);
void drawBox(double x1, double y1, double x2, double y2, double colour);
void fillBox(double x1, double y1, double x2, double y2, double colour);

// Outline of a circle, an ellipse (aspect = vertical / horizontal radius) or an arc from
// startAngle to endAngle (radians, counter-clockwise from 3 o'clock as seen on the screen).
struct CircleArc {
  double startAngle, endAngle;
};
void drawCircle(double centreX, double centreY, double radius, double colour);
void drawCircle(double centreX, double centreY, double radius, double colour, double aspect);
void drawCircle(double centreX, double centreY, double radius, double colour, CircleArc arc);
void drawCircle(double centreX, double centreY, double radius, double colour, CircleArc arc,
                double aspect);

// Packed colour: 65536 x blue + 256 x green + red; -1 leaves the entry as it is.
void setPaletteEntry(int index, std::int32_t packedColour);
void resetPalette();

// Helpers shared by the drawing operations.
inline bool onScreen(long long x, long long y) {
  return x >= 0 && y >= 0 && x < screenWidth && y < screenHeight;
}
// Every operation that writes the pixels says so first, with the rows from top to bottom that
// it may write (on the screen), which moves screenWrites and those rows' marks.
void noteScreenWrite(long long top, long long bottom);
// Sets a pixel to a colour index 0 to 15; a position off the screen is skipped.
void plotPixel(long long x, long long y, int index);
// The colour index a drawing colour is drawn with (the low-8-bits rule).
int drawnColour(double colour);
// The low 8 bits of a whole number carried in a real, as the two's complement would have them.
int lowByte(double wholeNumber);
