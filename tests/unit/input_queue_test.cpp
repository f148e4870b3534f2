// The window's input queue alone: what each poll takes of it, and what it says is waiting.
#include "live/input_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int n = InputQueue::pollsPerInput;

// What a poll took, as whole numbers and the keys, for comparing.
struct Taken {
  // The flags default to false and may be left out, so an expected value such as {1, 4, 5, {}}
  // also claims that the poll brought neither a break nor a close.
  int buttons, x, y;
  std::vector<std::string> keys;
  bool breakPressed = false, closed = false;
  bool operator==(const Taken&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints both sides of a failed comparison
// with it instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Taken& t) {
  out << "{" << t.buttons << " " << t.x << " " << t.y << " keys";
  for (const std::string& key : t.keys) out << " \"" << key << "\"";
  return out << (t.breakPressed ? " break" : "") << (t.closed ? " closed" : "") << "}";
}

// Takes this many polls, each from the mouse the one before reported.
std::vector<Taken> takePolls(InputQueue& queue, int polls) {
  std::vector<Taken> taken;
  MouseReading seen;
  for (int i = 0; i < polls; ++i) {
    const PollRecord r = queue.take(seen);
    // Handing the reading back is what carries held buttons and the position across polls that
    // take nothing new.
    seen = r.mouse;
    taken.push_back({r.mouse.buttons, r.mouse.x, r.mouse.y, r.keys, r.breakPressed, r.closed});
  }
  return taken;
}

TEST(InputQueue, TheBreakAndTheCloseReachTheNextPollAheadOfTheChangesThatWait) {
  InputQueue queue;
  queue.changeButton(1, true, 4, 5);
  queue.changeButton(1, false, 4, 5);
  queue.pressBreak();
  queue.close();
  // The press holds polls 0 to n - 1, so n + 1 polls are the fewest that reach the release, at
  // index n.
  const std::vector<Taken> taken = takePolls(queue, n + 1);
  EXPECT_EQ(taken[0], (Taken{1, 4, 5, {}, true, true}));
  EXPECT_EQ(taken[1], (Taken{1, 4, 5, {}})) << "each reported once";
  EXPECT_EQ(taken[n], (Taken{0, 4, 5, {}})) << "the release in its turn";
}

TEST(InputQueue, AChangeComesAtOnceOnceItsPollsHavePassed) {
  InputQueue queue;
  queue.typeKey("a");
  // The key is taken at poll 0 and its spacing is over after n polls; the other 2 * n are quiet,
  // so the next key has nothing left to wait for.
  std::vector<Taken> taken = takePolls(queue, 3 * n);
  queue.typeKey("b");
  const Taken late = takePolls(queue, 1)[0];
  EXPECT_EQ(taken[0].keys, std::vector<std::string>{"a"});
  EXPECT_EQ(late.keys, std::vector<std::string>{"b"}) << "quiet polls count towards the spacing";
}

TEST(InputQueue, ItSaysWhetherInputWaitsAndWhetherItIsMoreThanAMove) {
  InputQueue queue;
  // First whether anything waits, then whether something other than a move does.
  const auto waits = [&] { return std::pair{queue.waiting(), queue.changeWaiting()}; };
  EXPECT_EQ(waits(), std::pair(false, false)) << "at the start";
  queue.moveMouse(1, 1);
  EXPECT_EQ(waits(), std::pair(true, false)) << "a move";
  queue.typeKey("x");
  queue.typeKey("y");
  EXPECT_EQ(waits(), std::pair(true, true)) << "keys behind the move";
  // One poll takes the move and the "x" typed behind it together; "y" has to wait out the spacing.
  takePolls(queue, 1);
  EXPECT_EQ(waits(), std::pair(true, true)) << "the second key waits its turn";
  // These are polls 1 to n counted from the one that took "x", so the last of them is the first
  // that may take "y".
  takePolls(queue, n);
  EXPECT_EQ(waits(), std::pair(false, false)) << "all taken";
  queue.pressBreak();
  EXPECT_EQ(waits(), std::pair(true, true)) << "the break";
  // Takes the break out, so that the close alone accounts for the next answer.
  takePolls(queue, 1);
  queue.close();
  EXPECT_EQ(waits(), std::pair(true, true)) << "the close";
}

TEST(InputQueue, DroppingKeysKeepsTheButtonsAndDroppingMovesKeepsTheChanges) {
  InputQueue keys;
  keys.typeKey("a");
  keys.changeButton(2, true, 3, 3);
  keys.typeKey("b");
  // The button was queued behind "a" and still comes at the very next poll: a dropped key leaves
  // no spacing behind it.
  keys.dropKeys();
  EXPECT_EQ(takePolls(keys, 1)[0], (Taken{2, 3, 3, {}}));
  EXPECT_FALSE(keys.waiting());

  InputQueue moves;
  moves.moveMouse(7, 7);
  moves.typeKey("c");
  moves.moveMouse(9, 9);
  // Drops the move to 9, 9 that still waits. The move to 7, 7 survives in the position that came
  // with "c".
  moves.dropMoves();
  EXPECT_TRUE(moves.changeWaiting());
  EXPECT_EQ(takePolls(moves, 1)[0], (Taken{0, 7, 7, {"c"}}))
      << "a key brings the mouse as it was when the key was typed";
  EXPECT_FALSE(moves.waiting());
}

// The window's thread puts input in while the system takes it: none is lost or reordered, and
// each key has its own poll.
TEST(InputQueue, InputFromTheWindowsThreadArrivesWholeAndInOrder) {
  InputQueue queue;
  constexpr int keys = 200;
  std::thread window([&] {
    for (int i = 0; i < keys; ++i) {
      // Key i is typed with the mouse at i, i, so the x of the poll that delivers a key tells
      // which key it must be.
      queue.moveMouse(i, i);
      queue.typeKey(std::to_string(i));
    }
  });
  std::vector<std::string> read;
  MouseReading seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The deadline turns a lost key into a failed count below instead of a loop that never ends.
  while (read.size() < keys && std::chrono::steady_clock::now() < deadline) {
    const PollRecord r = queue.take(seen);
    ASSERT_LE(r.keys.size(), 1u);
    if (!r.keys.empty()) {
      EXPECT_EQ(r.mouse.x, static_cast<int>(read.size())) << "the key's mouse is the move's";
      read.push_back(r.keys[0]);
    }
    seen = r.mouse;
  }
  window.join();
  ASSERT_EQ(read.size(), std::size_t{keys}) << "the keys did not all arrive within ten seconds";
  for (int i = 0; i < keys; ++i) EXPECT_EQ(read[i], std::to_string(i));
}

}  // namespace
