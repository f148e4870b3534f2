#include "widgets/frames.h"

#include "services/image.h"
#include "services/screen.h"
#include "widgets/scratch_image.h"
#include "widgets/widget_colours.h"

namespace {

// The outer ring in the light colour, the inner ring grey, then the bottom row and the right
// column of the outer ring overdrawn in the dark colour; the corners at the top right and bottom
// left keep the light one.
void drawFrame(double x1, double y1, double x2, double y2, double light, double dark) {
  drawBox(x1, y1, x2, y2, light);
  drawBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, widgetColour::grey);
  drawLine(x1 + 1, y2, x2, y2, dark);
  drawLine(x2, y2, x2, y1 + 1, dark);
}

}  // namespace

void drawRaisedFrame(double x1, double y1, double x2, double y2) {
  drawFrame(x1, y1, x2, y2, widgetColour::white, widgetColour::darkGrey);
}

void drawSunkenFrame(double x1, double y1, double x2, double y2) {
  drawFrame(x1, y1, x2, y2, widgetColour::darkGrey, widgetColour::white);
}

void fillFieldBox(double x1, double y1, double x2, double y2) {
  fillBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, widgetColour::white);
}

// XOR-ing the captured rectangle onto a grey one exchanges c for c XOR 7; the outer ring, made
// grey before the capture, ends up black.
void shadeRect(double x1, double y1, double x2, double y2) {
  drawBox(x1, y1, x2, y2, widgetColour::grey);
  captureRect(x1, y1, x2, y2, scratchImage);
  fillBox(x1, y1, x2, y2, widgetColour::grey);
  putImage(x1, y1, scratchImage, PutVerb::Xor);
}
