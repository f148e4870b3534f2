// The backend of the desktop window.
//
// The system runs on a thread of its own; the window's thread shows the screen and takes in
// the mouse and the keyboard. They meet only in this backend: at each mouse poll the system
// hands over a copy of the screen when the window has asked for one and takes the next mouse
// state; the keys wait in the keyboard buffer. Everything shared is guarded by one mutex, and
// one atomic word tells a poll whether there is anything to do at all, so that the render's
// frequent polls stay cheap.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

// The screen as the window shows it.
struct Frame {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(screenWidth * screenHeight);
  Palette palette = defaultPalette;
  bool pointerVisible = false;
};

class SdlBackend : public Backend {
 public:
  // The system's side.
  MouseReading pollMouse() override;
  std::string takeKey() override;
  void flushKeys() override;
  float clockSeconds() override;
  void pauseBriefly() override;
  void reportStop(std::string_view report) override;

  // The window's side. Positions are screen pixels, already within the screen.
  void moveMouse(int x, int y);
  void changeButton(int button, bool down, int x, int y);
  void typeKey(std::string_view key);
  // Asks the system for a copy of the screen at its next mouse poll.
  void requestFrame();
  // Swaps the copy made since the last call, if the system has made one, into frame.
  void takeFrame(Frame& frame);
  // The window is gone: the system ends at its next mouse poll, whenever that comes.
  void windowClosed();

 private:
  enum Request : unsigned { frameWanted = 1, mouseChanged = 2, closed = 4 };

  void request(Request what);
  void waitForFrameRequest();
  void shareFrame();
  void takeMouseState();
  void markMouseChanged();

  std::atomic<unsigned> requests_{frameWanted};
  std::mutex mutex_;
  // Guarded by mutex_.
  Frame shared_;
  bool frameShared_ = false;
  MouseReading mouse_;
  // Every button change is kept, so that a click between two polls is still seen as a press
  // and then a release.
  std::deque<MouseReading> buttonChanges_;
  KeyboardBuffer keys_;
  // The system thread's own: the reading its polls return, and the palette of the last frame
  // it handed over.
  MouseReading polled_;
  Palette sharedPalette_ = defaultPalette;
};
