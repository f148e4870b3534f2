/*
 * Carries input from the window's calls to the system's polls. Moves, button changes and keys go
 * through a deque under the mutex, while the break and the close are only bits in an atomic word,
 * so they overtake whatever is queued. Two more bits mirror what the deque holds, which lets a
 * poll ask whether input waits without taking the lock.
 */
#include "live/input_queue.h"

#include <algorithm>
#include <utility>

void InputQueue::moveMouse(int x, int y) {
  const std::lock_guard lock(mutex_);
  windowMouse_.x = x;
  windowMouse_.y = y;
  push({Entry::move, windowMouse_, {}});
}

void InputQueue::changeButton(int button, bool down, int x, int y) {
  const std::lock_guard lock(mutex_);
  windowMouse_.buttons = down ? windowMouse_.buttons | button : windowMouse_.buttons & ~button;
  windowMouse_.x = x;
  windowMouse_.y = y;
  push({Entry::button, windowMouse_, {}});
}

void InputQueue::typeKey(std::string_view key) {
  const std::lock_guard lock(mutex_);
  // A key carries the mouse reading too, since take() adopts the reading of whichever entry it
  // removes.
  push({Entry::key, windowMouse_, std::string(key)});
}

void InputQueue::pressBreak() {
  flags_.fetch_or(breakPressed, std::memory_order_release);
}

void InputQueue::close() {
  flags_.fetch_or(closed, std::memory_order_release);
}

// Called with mutex_ held. Moves in a row are one: the program sees where the pointer is.
void InputQueue::push(Entry entry) {
  const bool move = entry.kind == Entry::move;
  if (move && !entries_.empty() && entries_.back().kind == Entry::move) {
    entries_.back() = std::move(entry);
  } else {
    entries_.push_back(std::move(entry));
  }
  // Set while mutex_ is still held, so flagWhatIsLeft() cannot clear the bits of an entry just
  // added.
  flags_.fetch_or(move ? unsigned(queued) : queued | changeQueued, std::memory_order_release);
}

PollRecord InputQueue::take(const MouseReading& before) {
  PollRecord record{before, {}};
  const bool mayTakeChange = pollsBeforeChange_ == 0;
  // Counts down before the early return, so polls that find no input also bring the next change
  // nearer.
  if (!mayTakeChange) --pollsBeforeChange_;
  if (!waiting()) return record;
  const unsigned stops = flags_.fetch_and(~(breakPressed | closed));
  record.breakPressed = (stops & breakPressed) != 0;
  record.closed = (stops & closed) != 0;
  const std::lock_guard lock(mutex_);
  while (!entries_.empty()) {
    Entry& next = entries_.front();
    const bool change = next.kind != Entry::move;
    // Moves queued behind a held-back change stay as well, which keeps the order of input.
    if (change && !mayTakeChange) break;
    record.mouse = next.mouse;
    if (next.kind == Entry::key) record.keys.push_back(std::move(next.text));
    entries_.pop_front();
    if (change) {
      // Were pollsPerInput 3, a change taken at poll 1 would leave 2 here, polls 2 and 3 would
      // count it down, and poll 4 could take the next.
      pollsBeforeChange_ = pollsPerInput - 1;
      break;
    }
  }
  flagWhatIsLeft();
  return record;
}

void InputQueue::dropKeys() {
  const std::lock_guard lock(mutex_);
  std::erase_if(entries_, [](const Entry& e) { return e.kind == Entry::key; });
  flagWhatIsLeft();
}

void InputQueue::dropMoves() {
  const std::lock_guard lock(mutex_);
  std::erase_if(entries_, [](const Entry& e) { return e.kind == Entry::move; });
  flagWhatIsLeft();
}

// Called with mutex_ held, after input has left the queue.
void InputQueue::flagWhatIsLeft() {
  if (std::none_of(entries_.begin(), entries_.end(),
                   [](const Entry& e) { return e.kind != Entry::move; })) {
    flags_.fetch_and(entries_.empty() ? ~unsigned(queued | changeQueued) : ~unsigned(changeQueued));
  }
}
