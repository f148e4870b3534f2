// The page's side of the browser edition: what the page's main thread does with the frames
// and the input. The system meets it in the same backend as the desktop window's, LiveBackend,
// which knows nothing of SDL: the page is one more window for it. The page's script calls in
// here on the browser's main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "backend/screen_record.h"
#include "live/frame_image.h"
#include "live/live_backend.h"
#include "page/canvas_place.h"
#include "page/key_map.h"

class Page {
 public:
  explicit Page(LiveBackend& backend) : backend_(backend) {}

  // The page has this area of the browser window, in device pixels, for the canvas: gives the
  // canvas's place in it (canvasPlaceIn).
  PageArea resize(const PageArea& area);

  // Positions are device pixels of the browser window. Each gives whether the canvas must be
  // drawn again (the program's pointer moved).
  bool movePointer(int x, int y);
  bool changeButton(int button, bool down, int x, int y);

  // Presses the key: what it comes to, for the page to do its part.
  KeyUse pressKey(const PageKey& key, bool repeated);

  // The canvas's image has been lost: the next frame draws it whole again.
  void lose() { stale_ = true; }

  // At an animation frame: takes the latest frame and, when the canvas does not show it and
  // the pointer as they are, paints the image and gives true; the canvas then draws it.
  bool showFrame();
  // The screen as the canvas shows it now, in the palette in force, as an indexed PNG file.
  std::string screenPng() const;

  // The frame shown was posted while a recording played.
  bool playing() const { return frame_.playing; }
  // The 640 x 480 image in the canvas's byte order: red, green, blue, alpha.
  const std::uint8_t* image() const { return reinterpret_cast<const std::uint8_t*>(image_.data()); }

 private:
  bool movePointerTo(int x, int y);

  LiveBackend& backend_;
  Frame frame_;
  std::array<std::uint32_t, screenWidth * screenHeight> image_{};
  PageArea canvas_{0, 0, screenWidth, screenHeight};
  ScreenPixel pointer_;
  // The canvas does not show frame_ and the pointer as they are.
  bool stale_ = true;
};
