// The window's input on its way to the program. The window puts it in from any thread, in the
// order it comes; the system takes one poll's worth at each of its polls, in one PollRecord, so
// that the program sees the window as it sees a replay script: the mouse, the keys, the break
// key and the window's close all change only at polls.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "backend/backend.h"
#include "script/poll_record.h"

class InputQueue {
 public:
  // Each button change and each key is what one poll brings, and the next waits until this
  // many polls have passed. A program that polls without pause sees every press a person makes
  // at many polls, however quick the click; a replay's input steps last as many.
  static constexpr int pollsPerInput = pollsPerInputStep;

  // The window's side, from any thread. Positions are screen pixels, already within the screen.
  void moveMouse(int x, int y);
  void changeButton(int button, bool down, int x, int y);
  void typeKey(std::string_view key);
  // Ctrl+Break, and the window gone: both reach the very next poll, ahead of the queue.
  void pressBreak();
  void close();

  // The system's side. Input waits to be taken: a move, a button change, a key, the break or
  // the close.
  bool waiting() const { return (flags() & (queued | breakPressed | closed)) != 0; }
  // Input waits that is more than a move of the mouse.
  bool changeWaiting() const { return (flags() & (changeQueued | breakPressed | closed)) != 0; }
  // One poll's input, from the mouse as the program saw it at the poll before: the break and the
  // close, and of the queue the moves up to the next button change or key, and that change too
  // once enough polls have passed since the last one.
  PollRecord take(const MouseReading& before);
  // The keyboard buffer has been emptied: the keys not yet taken go with it.
  void dropKeys();
  // The moves made while a recording played, which were not the program's.
  void dropMoves();

 private:
  enum Flag : unsigned {
    queued = 1,
    changeQueued = 2,  // of the queued input, a button change or a key
    breakPressed = 4,
    closed = 8,
  };

  // One entry of the queue: a move, a button change or a key.
  struct Entry {
    enum Kind { move, button, key } kind;
    MouseReading mouse;  // the mouse after a move or a button change
    std::string text;    // the key's text
  };

  unsigned flags() const { return flags_.load(std::memory_order_acquire); }
  void push(Entry entry);
  void flagWhatIsLeft();

  std::atomic<unsigned> flags_{0};
  std::mutex mutex_;
  // Guarded by mutex_: the input not yet taken, and the mouse as the last of it leaves it.
  std::deque<Entry> entries_;
  MouseReading windowMouse_;
  // The system thread's own: the polls still to pass before the next button change or key.
  int pollsBeforeChange_ = 0;
};
