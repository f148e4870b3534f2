// Where the page puts the canvas: the 640 x 480 screen at a whole scale of device pixels where
// that fills most of the room, else at the fractional scale that fills it, and where the
// page's pointer positions land on the screen at either.
#pragma once

#include "live/frame_image.h"

// A rectangle of the browser window in device pixels.
struct PageArea {
  int left = 0, top = 0;
  int width = 0, height = 0;
  bool operator==(const PageArea&) const = default;
};

// The canvas's place in the area, centred: the largest whole scale when the screen at that
// scale covers at least half of what the largest screen that fits would cover, else that
// largest screen, its width and height in the screen's proportions. A whole scale keeps every
// screen pixel the same square of device pixels; a fractional one draws some a device pixel
// wider or taller than others, which the room it wins is worth on a small display.
PageArea canvasPlaceIn(const PageArea& area);

// The screen pixel under a window position in device pixels; beside the canvas, the nearest
// pixel of its edge.
ScreenPixel screenPixelAt(const PageArea& canvas, int x, int y);
