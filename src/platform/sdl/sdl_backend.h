// The backend of the desktop window.
//
// The system runs on a thread of its own; the window's thread shows the screen and takes in
// the mouse and the keyboard. They meet only in this backend. At its mouse polls the system
// posts a copy of the screen whenever the screen has changed, and takes the next mouse state;
// the keys wait in the keyboard buffer. A poll outside a render that finds no input sleeps
// until the window has some, or a moment has passed, instead of spinning; a poll inside a
// render never sleeps, and one atomic word keeps the render's frequent polls cheap. At the
// period pace a poll first waits out the render's work since the poll before (period_pace.h).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/sdl/period_pace.h"

// The screen as the window shows it.
struct Frame {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(screenWidth * screenHeight);
  Palette palette = defaultPalette;
  bool pointerVisible = false;
};

// The longest sleeps of a poll that finds no input: short while the program watches the clock
// (it has read it within the last second), so that a blinking cursor stays on time; longer
// while it only waits for input, which ends a sleep at once anyway.
struct IdleWaits {
  std::chrono::milliseconds watchingClock{10};
  std::chrono::milliseconds otherwise{100};
};

class SdlBackend : public Backend {
 public:
  // While the program is busy, or watches the clock, its screen is looked at for changes at
  // most this often; while it only waits for input, at least this often.
  static constexpr std::chrono::milliseconds framePeriod{16};
  static constexpr std::chrono::milliseconds patientPeriod{250};

  explicit SdlBackend(IdleWaits idleWaits = {});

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
  // Ctrl+Break: the program stops at its next step.
  void pressBreak();
  // Called on the system's thread each time a new copy of the screen waits to be taken; set
  // before the system runs.
  void onFramePosted(std::function<void()> listener);
  // Swaps the copy posted since the last call into frame; false, with frame untouched, when
  // there is none.
  bool takeFrame(Frame& frame);
  // The window has shown a frame: a palette change, the colour cycling's next pass, may go on.
  void frameShown();
  // The window is gone: the system ends at its next mouse poll, whenever that comes.
  void windowClosed();
  // The pace the render is shown at; set before the system runs, switched by the window.
  PeriodPace& pace() { return pace_; }

 private:
  enum Request : unsigned {
    frameWanted = 1,
    mouseChanged = 2,
    keyTyped = 4,
    breakPressed = 8,
    closed = 16,
  };
  static constexpr unsigned input = mouseChanged | keyTyped | breakPressed | closed;

  void paceRender();
  void request(Request what);
  void clear(unsigned what);
  void postBeforeSleeping();
  void waitForInput();
  void waitForFrameShown();
  bool lookDue(std::chrono::milliseconds period);
  bool screenChanged() const;
  void postFrame();
  void takeMouseState();

  const IdleWaits idleWaits_;
  std::atomic<unsigned> requests_{frameWanted};
  // Wakes a poll that sleeps; the requests are set before it is notified.
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  std::function<void()> framePosted_;

  std::mutex mutex_;
  // Guarded by mutex_.
  Frame posted_;
  bool framePending_ = false;
  MouseReading mouse_;
  // Every button change is kept, so that a click between two polls is still seen as a press
  // and then a release.
  std::deque<MouseReading> buttonChanges_;
  KeyboardBuffer keys_;
  PeriodPace pace_;

  // The system thread's own: the reading its polls return, the screen as it was last posted
  // and when it was last looked at; whether the program has rendered or had input since it
  // last slept, whether it has read the clock since then, and when it last did.
  MouseReading polled_;
  Frame lastPosted_;
  std::chrono::steady_clock::time_point lastLook_;
  bool busy_ = true;
  bool clockRead_ = false;
  std::chrono::steady_clock::time_point lastClockRead_;
};
