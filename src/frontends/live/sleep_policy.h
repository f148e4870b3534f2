// When a poll of the live backend may sleep instead of spinning, how long, and how often the
// screen is looked at for changes meanwhile. A program that waits for the user polls in a loop
// and draws only what input or the clock tells it to, so a poll that finds nothing new may
// sleep until the window's next input; a busy program's polls never sleep, and the render polls
// thousands of times a picture, so looking at its screen once a frame is enough.
#pragma once

#include <chrono>

// The longest sleeps of a poll that finds no input: short while the program watches the clock
// (it has read it within the last second), so that a blinking cursor stays on time; longer
// while it only waits for input, which ends a sleep at once anyway.
struct IdleWaits {
  std::chrono::milliseconds watchingClock{10};
  std::chrono::milliseconds otherwise{100};
};

class SleepPolicy {
 public:
  using Clock = std::chrono::steady_clock;

  // While the program is busy, or watches the clock, its screen is looked at for changes at
  // most this often; while it only waits for input, at least this often.
  static constexpr std::chrono::milliseconds framePeriod{16};
  static constexpr std::chrono::milliseconds patientPeriod{250};

  explicit SleepPolicy(IdleWaits longest = {}) : longest_(longest) {}

  // What the program did: read the clock; ended a poll that brought it news or none; did
  // something else that keeps it busy (changed its palette).
  void clockRead(Clock::time_point now);
  void polled(bool news) { newsBefore_ = news; }
  void busy() { busy_ = true; }

  // The poll before brought news.
  bool newsBefore() const { return newsBefore_; }
  // A poll that brings news, follows one that did, has input waiting behind it or belongs to a
  // render stays awake: the program is busy.
  bool staysAwake(bool news, bool rendering, bool inputWaiting);
  // Whether the screen is due its look now, once a frame, at a poll that stays awake.
  bool frameDue(Clock::time_point now) { return lookDue(framePeriod, now); }
  // Whether the screen is looked at before a sleep: after the program was busy always, else
  // once a frame if it has read the clock since its last sleep and once in a patient period if
  // not. The program is idle from then on.
  bool lookBeforeSleep(Clock::time_point now);
  // The longest the sleep may last. A program that watches the clock is woken just after the
  // clock's next hundredth (time is the time of day now), so that its polls see the clock move
  // by one step each, which a recording writes as one line.
  Clock::duration longestSleep(Clock::time_point now,
                               std::chrono::system_clock::time_point time) const;

 private:
  bool lookDue(std::chrono::milliseconds period, Clock::time_point now);

  const IdleWaits longest_;
  bool newsBefore_ = false;
  // Whether the program has rendered or had input since it last slept, whether it has read the
  // clock since then, and when it last did; when its screen was last looked at.
  bool busy_ = true;
  bool clockReadSinceSleep_ = false;
  Clock::time_point lastClockRead_;
  Clock::time_point lastLook_;
};
