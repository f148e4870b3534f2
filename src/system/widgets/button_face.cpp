#include "widgets/button_face.h"

#include "services/image.h"
#include "services/mouse.h"
#include "services/screen.h"
#include "services/wait_key_or_click.h"
#include "state/layout.h"
#include "state/widget_table.h"
#include "widgets/frames.h"
#include "widgets/scratch_image.h"
#include "widgets/widget_colours.h"

namespace {

ScreenRect rectOf(int index) {
  const Widget& w = widgetTable[index];
  return {double(w.x1), double(w.y1), double(w.x2), double(w.y2)};
}

}  // namespace

void drawButtonFace(int index) {
  const ScreenRect r = rectOf(index);
  shadeRect(r.x1, r.y1, r.x2, r.y2);
  drawRaisedFrame(r.x1, r.y1, r.x2, r.y2);
}

// Everything between the side rings but the bottom row moves one row down, so the caption
// moves down and not sideways.
void pressButton(int index) {
  const ScreenRect r = rectOf(index);
  captureRect(r.x1 + 1, r.y1, r.x2 - 1, r.y2 - 1, scratchImage);
  putImage(r.x1 + 1, r.y1 + 1, scratchImage, PutVerb::Replace);
  drawSunkenFrame(r.x1, r.y1, r.x2, r.y2);
}

// The inside of the inner ring moves one row up; the bottom interior row is left with the grey
// of the sunken inner ring, which is what a face has there.
void releaseButton(int index) {
  const ScreenRect r = rectOf(index);
  captureRect(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1, scratchImage);
  fillBox(r.x1, r.y1, r.x2, r.y2, widgetColour::grey);
  putImage(r.x1 + 1, r.y1, scratchImage, PutVerb::Replace);
  drawRaisedFrame(r.x1, r.y1, r.x2, r.y2);
}

void clickButton(int index) {
  mouseHide();
  pressButton(index);
  float buttons = 0, x = 0, y = 0;
  waitForRelease(buttons, x, y);
  mouseHide();
  releaseButton(index);
}
