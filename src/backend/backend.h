// The border between the program and a front end. Everything that passes between them passes
// through the calls below and nothing else does: the program (src/system) knows of a front end
// only this interface, and a front end (src/frontends) knows of the program only what these
// calls hand it, written in the vocabulary beside this file (the screen record, the key texts,
// the keyboard buffer, the clock value, the decimal texts).
//
// One backend serves one run of the program. runSystem, in the services, installs it, calls
// the program's entry on its own thread, the system's thread, and lets the backend go when the
// program has ended; giving the display back (closing a window) is then the front end's part.
// Every call below is made by the services, on the system's thread, within that run, one at a
// time. The program never waits but in these calls, so a backend that blocks in one holds the
// program: that is how a front end paces it and lets it sleep. A front end with threads of its
// own meets the system's thread inside its backend; how it does is its own business.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/screen_record.h"

struct MouseReading {
  int buttons = 0;  // 1 left, 2 right, 4 middle
  int x = 0, y = 0;
};

// What the program is at when it polls the mouse: all a front end may see of it. Valid for the
// length of the poll only; a front end that shows the screen later keeps a copy.
struct PollContext {
  // The screen as the program has drawn it so far.
  const Screen& screen;
  // The program shows the mouse pointer, which the front end draws over the screen.
  bool pointerVisible = false;
  // A render runs. It polls at every block only to notice the user, thousands of times a
  // picture, so such a poll must be answered at once; every other poll is a wait for the user,
  // in which a front end may sleep until its next input instead of spinning.
  bool rendering = false;
  // The render's work since the poll before, in iterations of the reference walk: the iteration
  // counts of the pixels it has evaluated, whichever engine counted them. A front end that
  // shows the render at another machine's speed waits for it here.
  std::int64_t renderWork = 0;
};

// A poll's answer: the mouse, and what else the user did that reaches the program only at a
// poll. The keys go into the front end's keyboard buffer (takeKey).
struct PollAnswer {
  // What the mouse driver reports: buttons held and the pointer's screen pixel.
  MouseReading mouse{};
  // Ctrl+Break was pressed: the program stops with its break report at its next step.
  bool breakPressed = false;
  // The window was closed: the program ends, with status 0, at its next step.
  bool closed = false;
  // The front end ends the program now, with this exit status, before anything more of it runs:
  // a replay whose steps ran out or whose snap could not be written, a test's limit of polls.
  std::optional<int> endStatus{};
};

class Backend {
 public:
  virtual ~Backend() = default;

  // The mouse driver's status call (function 3), made whenever the program asks for the mouse:
  // in every wait for the user, at every block of a render, in the closing prompt after a break
  // or a failure. It is the front end's moment: its input reaches the program only here, in the
  // answer and as the keys it puts into its keyboard buffer; here it shows the program's
  // screen, copying what it needs of the context; here it may wait, to pace the render by its
  // work or, outside a render, to sleep until its next input. A poll that sleeps still answers
  // what the user had done when it began, as a program polling without pause would have seen.
  virtual PollAnswer pollMouse(const PollContext& context) = 0;

  // The next key of the keyboard buffer, "" when none is waiting. Called whenever the program
  // reads a key, usually right after a poll; answers at once: keys enter the buffer at polls.
  virtual std::string takeKey() = 0;
  // Empties the keyboard buffer, keys typed and not yet taken in included. Called when a break
  // is acted on, and by the closing prompt after its pause, so that only a key typed after the
  // report answers the prompt.
  virtual void flushKeys() = 0;
  // The time of day as the program reads it, clockValue of its whole milliseconds since
  // midnight. Called whenever the program reads the clock; answers at once, and the same
  // between two polls: a session that is recorded is given back exactly.
  virtual float clockSeconds() = 0;
  // The closing prompt's short pause after a break or a failure, before the prompt flushes the
  // keys; a front end with a person before it blocks a moment here, a replay not at all.
  virtual void pauseBriefly() = 0;
  // The report of a break or a failure, as the program has printed it on the screen with its
  // closing prompt. Called once, before the pause; a front end gives it outside the screen as
  // well (standard error).
  virtual void reportStop(std::string_view report) = 0;
};
