// What one poll of the mouse gave the program, beside the reading itself: the keys that
// entered the keyboard buffer, the break key and the window's close. A session is fully
// described by these and by the clock values the program read, so an observer of them can
// write it down and have it given back exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/backend.h"

// Everything one poll of the program took in: a session is the list of these, with the clock.
struct PollRecord {
  MouseReading mouse;             // what the poll reports
  std::vector<std::string> keys;  // offered to the keyboard buffer at this poll, in order
  bool breakPressed = false;      // Ctrl+Break
  bool closed = false;            // the window was closed
};

// Whether a poll brings the program anything it has not seen at the poll before, whose mouse
// was as given: the mouse moved or its buttons changed, a key, the break key or the close.
inline bool bringsNews(const PollRecord& poll, const MouseReading& before) {
  return poll.mouse.buttons != before.buttons || poll.mouse.x != before.x ||
         poll.mouse.y != before.y || !poll.keys.empty() || poll.breakPressed || poll.closed;
}

// How many polls one input lasts: the poll that brings it and the quiet ones after it. A
// replay's input step lasts this long, and so does each button change and key of the window,
// so a program that polls without pause sees every press at several polls, however quick the
// click.
constexpr int pollsPerInputStep = 6;

// Told of every poll and every reading of the clock, in the order the program met them, on
// the program's thread.
class PollObserver {
 public:
  virtual ~PollObserver() = default;
  virtual void polled(const PollRecord& poll) = 0;
  // The program read the clock (whole milliseconds of the day) after the last poll told of.
  virtual void clockRead(std::int64_t milliseconds) = 0;
  // The program is about to wait for input: a moment to make everything told so far last.
  virtual void waiting() = 0;
};
