// The backend of a live front end: the desktop window, or the web page.
//
// The system runs on a thread of its own; the window's thread shows the screen and takes in
// the mouse and the keyboard. They meet only in this backend, which is made of parts: the
// window's input waits in an input queue until the system's polls take it in; at its polls the
// system posts a copy of the screen into a frame mailbox whenever it has changed; a sleep
// policy says when a poll outside a render, finding nothing new, may sleep until the window has
// input or a moment has passed, instead of spinning. What such a poll reports is still the
// state as it stood when it began. Beside them, the backend plays a recording until the user
// takes over, and at the period pace a poll first waits out the render's work since the poll
// before (period_pace.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/backend.h"
#include "backend/keyboard_buffer.h"
#include "live/frame_mailbox.h"
#include "live/input_queue.h"
#include "live/period_pace.h"
#include "live/playback.h"
#include "live/sleep_policy.h"
#include "script/poll_record.h"
#include "script/script.h"
#include "wait/system_wait.h"

// The program's clock at a moment: milliseconds since local midnight, in whole hundredths of
// a second.
std::int64_t clockReadingAt(std::chrono::system_clock::time_point time);

class LiveBackend : public Backend {
 public:
  // The system waits for the front end through wait.
  explicit LiveBackend(SystemWait& wait, IdleWaits idleWaits = {});

  // The system's side.
  PollAnswer pollMouse(const PollContext& context) override;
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
  // The steps are read as they are played: a refusal of a line before the first step throws
  // ScriptError here, a later one ends the program with scriptRefusedStatus when the playback
  // comes to it, and playbackRefusal() tells its message.
  void play(std::unique_ptr<StepSource> recording);
  void play(Script recording);
  // The message of the refusal that ended the program, if one did; read once the system ended.
  const std::optional<std::string>& playbackRefusal() const { return playbackRefusal_; }

  // The window's side. Positions are screen pixels, already within the screen.
  void moveMouse(int x, int y);
  void changeButton(int button, bool down, int x, int y);
  void typeKey(std::string_view key);
  // Ctrl+Break: the program stops at its next poll.
  void pressBreak();
  // Called on the system's thread each time a new copy of the screen waits to be taken; set
  // before the system runs.
  void onFramePosted(std::function<void()> listener) { frames_.onPosted(std::move(listener)); }
  // Swaps the copy posted since the last call into frame; false, with frame untouched, when
  // there is none.
  bool takeFrame(Frame& frame) { return frames_.take(frame); }
  // The window has shown a frame: a palette change, the colour cycling's next pass, may go on.
  void frameShown();
  // The window is gone: the system ends at its next mouse poll, whenever that comes.
  void windowClosed();
  // The pace the render is shown at; set before the system runs, switched by the window.
  PeriodPace& pace() { return pace_; }

 private:
  void paceRender(const PollContext& context);
  bool paceColourChanges(const PollContext& context);
  bool playPoll(const PollContext& context, PollAnswer& answer, bool& news);
  void waitForUser(const PollContext& context, std::chrono::steady_clock::time_point due);
  void handOver();
  PollAnswer enter(PollRecord record);
  void lookOrRest(const PollContext& context, bool news);
  void rest();
  void postFrame(const PollContext& context);
  // The program's pointer is where a recording put it, not where the window's mouse is.
  bool pointerPlayed() const { return playback_ != nullptr || pointerLeftByPlayback_; }
  // The window's input that ends a playback, or a palette change's wait for the window.
  bool userTakesOver() const { return input_.changeWaiting(); }

  // Woken whenever the window's side has changed what a sleeping poll waits for.
  SystemWait& wait_;
  InputQueue input_;
  FrameMailbox frames_;
  SleepPolicy sleep_;
  PeriodPace pace_;

  // The system thread's own: what the last poll took in and the clock it read, the keyboard
  // buffer, the recording and whether the pointer is still where it left it, and whether the
  // last poll brought a button change or a key.
  PollRecord seen_;
  std::int64_t seenClock_;
  KeyboardBuffer keys_;
  PollObserver* observer_ = nullptr;
  std::unique_ptr<Playback> playback_;
  std::optional<std::string> playbackRefusal_;
  bool pointerLeftByPlayback_ = false;
  bool changeBefore_ = false;
};
