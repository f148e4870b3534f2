// A frame of the screen turned into the window's pixels: enlarged, in the colours of its
// palette, with the pointer over it.
#pragma once

#include <cstdint>

#include "live/frame_mailbox.h"

// A palette entry's colour as 0xAARRGGBB: each 6-bit level spread over 8 bits, so that 63
// is full brightness.
std::uint32_t displayedColour(const PaletteEntry& entry);

// Where the screen lies in a window of some size: enlarged by the largest whole factor that
// fits (at least 1) and centred, with black around it when the proportions differ. A whole
// factor keeps every screen pixel the same square of window pixels.
struct ScreenLayout {
  int scale = 1;
  int left = 0, top = 0;  // window position of the screen's top-left pixel
  bool operator==(const ScreenLayout&) const = default;
};
ScreenLayout layoutFor(int windowWidth, int windowHeight);

// The scale of a new window: the largest whole factor at which the window, with room for the
// frame and title bar that the desktop adds, fits the desktop's usable area; at least 1.
int windowScaleFor(int usableWidth, int usableHeight);

struct ScreenPixel {
  int x = 0, y = 0;
  bool operator==(const ScreenPixel&) const = default;
};
// The screen pixel under a window position; beside the screen, the nearest pixel of its edge.
ScreenPixel screenPixelAt(const ScreenLayout& layout, int windowX, int windowY);

// A window's image of 0xAARRGGBB pixels.
struct WindowImage {
  std::uint32_t* pixels;
  int pitch;  // pixels to a row
  int width, height;
};

// Paints the frame into the window's image where the layout places it and, when the frame
// shows the pointer, the pointer with its tip at the given screen pixel. The window pixels
// around the screen are left as they are, and the parts outside the window are left out.
void paintFrame(const Frame& frame, ScreenPixel pointer, const ScreenLayout& layout,
                const WindowImage& window);
