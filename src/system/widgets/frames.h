// Three-dimensional frames, the white box of a numeric field and the grey shading of faces.
// Rectangles are inclusive corners; the two rings of a frame are the rectangle's outline and
// the outline just inside it.
#pragma once

void drawRaisedFrame(double x1, double y1, double x2, double y2);
void drawSunkenFrame(double x1, double y1, double x2, double y2);
// Fills the rectangle inside the outer ring with white.
void fillFieldBox(double x1, double y1, double x2, double y2);
// Every colour c inside the outer ring becomes c XOR 7; the outer ring becomes black.
void shadeRect(double x1, double y1, double x2, double y2);
