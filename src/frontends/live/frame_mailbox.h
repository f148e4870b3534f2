// The frames on their way from the system's thread to the window's: the latest copy of the
// screen waits here until the window takes it, and the window says when it has shown one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "backend/screen_record.h"

// What the window shows with the screen's pixels.
struct FrameOverlay {
  bool pointerVisible = false;
  // While a recording plays, the program's pointer is where the recording has the mouse, not
  // where the window's mouse is.
  bool pointerPlayed = false;
  int pointerX = 0, pointerY = 0;
  // A recording plays: the user's first button or key takes over.
  bool playing = false;
};

// The screen as the window shows it.
struct Frame : FrameOverlay {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(screenWidth * screenHeight);
  Palette palette = defaultPalette;
};

class FrameMailbox {
 public:
  // The system's side. Posts a copy of the screen with its overlay, unless the frame posted
  // last is just that, so that an idle window has nothing to show; gives whether it posted.
  bool post(const Screen& screen, const FrameOverlay& overlay);
  // The palette of the frame posted last.
  const Palette& postedPalette() const { return last_.palette; }
  // The window has shown a frame since the last post, or nothing has been posted yet.
  bool shownSincePost() const { return shown_.load(std::memory_order_acquire); }
  // Called on the system's thread each time a new copy waits to be taken; set before the
  // system runs.
  void onPosted(std::function<void()> listener) { posted_ = std::move(listener); }

  // The window's side. Swaps the copy posted since the last call into frame; false, with frame
  // untouched, when there is none.
  bool take(Frame& frame);
  // The window has shown a frame.
  void shown() { shown_.store(true, std::memory_order_release); }

 private:
  bool changed(const Screen& screen, const FrameOverlay& overlay) const;

  std::atomic<bool> shown_{true};
  std::function<void()> posted_;
  // The system thread's own: the frame as it was last posted.
  Frame last_;
  std::mutex mutex_;
  // Guarded by mutex_: the copy for the window, and whether it waits to be taken.
  Frame waiting_;
  bool pending_ = false;
};
