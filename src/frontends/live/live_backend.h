// The backend of the desktop window.
//
// The system runs on a thread of its own; the window's thread shows the screen and takes in
// the mouse and the keyboard. They meet only in this backend. The window's input waits in one
// queue in the order it came; the system takes it in at its mouse polls, each poll's whole
// input in one PollRecord, so that the program sees the window as it sees a replay script: the
// mouse, the keys that enter the keyboard buffer, the clock, the break key and the window's
// close all change only at polls. At its polls the system also posts a copy of the screen
// whenever it has changed. A poll outside a render that finds nothing new sleeps until the
// window has input, or a moment has passed, instead of spinning; what it reports is still the
// state as it stood when it began. At the period pace a poll first waits out the render's work
// since the poll before (period_pace.h).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "backend/backend.h"
#include "live/period_pace.h"
#include "live/playback.h"
#include "script/poll_record.h"
#include "script/script.h"
#include "services/keyboard.h"
#include "services/screen.h"
#include "wait/system_wait.h"

// The screen as the window shows it.
struct Frame {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(screenWidth * screenHeight);
  Palette palette = defaultPalette;
  bool pointerVisible = false;
  // While a recording plays, the program's pointer is where the recording has the mouse, not
  // where the window's mouse is.
  bool pointerPlayed = false;
  int pointerX = 0, pointerY = 0;
  // A recording plays: the user's first button or key takes over.
  bool playing = false;
};

// The program's clock at a moment: milliseconds since local midnight, in whole hundredths of
// a second.
std::int64_t clockReadingAt(std::chrono::system_clock::time_point time);

// The longest sleeps of a poll that finds no input: short while the program watches the clock
// (it has read it within the last second), so that a blinking cursor stays on time; longer
// while it only waits for input, which ends a sleep at once anyway.
struct IdleWaits {
  std::chrono::milliseconds watchingClock{10};
  std::chrono::milliseconds otherwise{100};
};

class LiveBackend : public Backend {
 public:
  // While the program is busy, or watches the clock, its screen is looked at for changes at
  // most this often; while it only waits for input, at least this often.
  static constexpr std::chrono::milliseconds framePeriod{16};
  static constexpr std::chrono::milliseconds patientPeriod{250};
  // Each button change and each key is what one poll brings, and the next waits until this
  // many polls have passed, as long as a replay's input step lasts.
  static constexpr int pollsPerInput = pollsPerInputStep;

  // The system waits for the front end through wait.
  explicit LiveBackend(SystemWait& wait, IdleWaits idleWaits = {});

  // The system's side.
  MouseReading pollMouse() override;
  std::string takeKey() override;
  void flushKeys() override;
  float clockSeconds() override;
  void pauseBriefly() override;
  void reportStop(std::string_view report) override;

  // Tells the observer of every poll and clock reading from now on; set before the system runs.
  void observe(PollObserver& observer) { observer_ = &observer; }
  // Plays the recording at its pace before the window's input: the window's first button or
  // key, or the recording's end, hands the program over to the user as it stands. Moves of the
  // window's mouse alone change nothing meanwhile. Set before the system runs, after observe.
  void play(Script recording);

  // The window's side. Positions are screen pixels, already within the screen.
  void moveMouse(int x, int y);
  void changeButton(int button, bool down, int x, int y);
  void typeKey(std::string_view key);
  // Ctrl+Break: the program stops at its next poll.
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
    inputQueued = 2,
    breakPressed = 4,
    closed = 8,
    changeQueued = 16,  // of the queued input, a button change or a key
  };
  static constexpr unsigned input = inputQueued | breakPressed | closed;

  // One entry of the window's input queue: a move, a button change or a key.
  struct WindowInput {
    enum Kind { move, button, key } kind;
    MouseReading mouse;  // the mouse after a move or a button change
    std::string text;    // the key's text
  };

  void paceRender();
  bool playPoll(bool& news);
  bool userTakesOver() const;
  // The program's pointer is where a recording put it, not where the window's mouse is.
  bool pointerPlayed() const;
  void waitForUser(std::chrono::steady_clock::time_point due);
  void handOver();
  PollRecord takeInput();
  void enter(PollRecord record);
  bool paceColourChanges();
  void lookOrRest(bool news);
  void rest();
  void waitForFrameShown();
  bool lookDue(std::chrono::milliseconds period);
  bool screenChanged() const;
  void postFrame();
  void queue(WindowInput in);
  void clearQueueRequests();

  void request(unsigned what);
  void clear(unsigned what);
  unsigned requested() const { return requests_.load(std::memory_order_acquire); }

  const IdleWaits idleWaits_;
  std::atomic<unsigned> requests_{frameWanted};
  // Wakes a poll that sleeps; the requests are set before it is woken.
  SystemWait& wait_;
  std::function<void()> framePosted_;

  std::mutex mutex_;
  // Guarded by mutex_: the copy of the screen for the window, and the input not yet taken in,
  // with the mouse as the last of it leaves it.
  Frame posted_;
  bool framePending_ = false;
  std::deque<WindowInput> queued_;
  MouseReading windowMouse_;
  PeriodPace pace_;

  // The system thread's own: what the last poll took in, the keyboard buffer, how many polls
  // must pass before the next key or button change, whether the last poll brought anything
  // new, and whether that was more than a move; the screen as it was last posted and when it was
  // last looked at; whether the program has rendered or had input since it last slept, whether it
  // has read the clock since then, and when it last did.
  PollRecord seen_;
  std::int64_t seenClock_;
  PollObserver* observer_ = nullptr;
  std::unique_ptr<Playback> playback_;
  bool pointerLeftByPlayback_ = false;
  KeyboardBuffer keys_;
  int pollsBeforeInput_ = 0;
  bool newsBefore_ = false;
  bool changeBefore_ = false;
  Frame lastPosted_;
  std::chrono::steady_clock::time_point lastLook_;
  bool busy_ = true;
  bool clockRead_ = false;
  std::chrono::steady_clock::time_point lastClockRead_;
};
