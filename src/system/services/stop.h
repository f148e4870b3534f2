// How the program ends: by itself, by the break key, or by a failure report.
#pragma once

#include <atomic>
#include <string_view>

// Ends the program with this exit status, wherever it is.
[[noreturn]] void endProgram(int status);

// Exit statuses of the ways the program can end besides endProgram's own.
constexpr int breakExitStatus = 130;
constexpr int failureExitStatus = 1;

// Stops the program with the report of a failure: a line break, the message, a line break,
// then the closing prompt. The messages are "Illegal function call", "Overflow" and
// "Subscript out of range".
[[noreturn]] void stopWithFailure(std::string_view message);

// Ctrl+Break was pressed, or the window was closed, as a poll of the front end answers them;
// they take effect at the program's next step. Safe from any thread.
void requestBreak();
void requestQuit();

namespace stopDetail {
// What endProgram throws; runSystem catches it at the program's entry.
struct ProgramEnd {
  int status;
};
enum Pending { none = 0, breakKey = 1, quit = 2 };
extern std::atomic<int> pending;
void actOnPending();
}  // namespace stopDetail

// Acts on a pending break or quit. Every service calls it before it does its work, which is
// how the break key takes effect between any two steps of the program.
inline void checkBreak() {
  if (stopDetail::pending.load(std::memory_order_relaxed) != 0) stopDetail::actOnPending();
}
