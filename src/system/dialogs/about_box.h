// The box that tells what the program is.
#pragma once

// Shows the box until a key or a click, then puts the picture back; the pointer is hidden on
// return.
void showAboutBox();
// A smiling face of circles and arcs about the reference point (x, y).
void drawFace(double x, double y, double colour);
