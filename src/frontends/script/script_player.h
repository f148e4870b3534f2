// A replay script played poll by poll: what each poll of the program brings, the clock it
// reads, and the output steps due at the poll. The player knows nothing of what carries these
// out: the keyboard buffer, the break key, the screen or files are its user's.
//
// One poll is one call of poll(). In the timing by polls, every poll first moves the clock
// 1 ms ahead; a poll that still owes polls with nothing new does nothing else; otherwise the
// steps are taken in order: `snap`, `state`, `wait`, `clock` and `at` at once, going on to the
// next step; `idle N` makes this poll and the next N - 1 pass with nothing new (`tick N S`
// likewise, the clock moving S further at each of the N - 1); an input step is this poll's
// and makes the polls after it pass with nothing new until pollsPerInputStep have passed in
// all. In exact timing the clock moves only by the steps, and the input steps go on to the
// next step as well, so that all input before an `idle` comes at the poll it starts with. A
// poll that finds no steps left, and no input to bring before them, is where the steps ran
// out.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "script/poll_record.h"
#include "script/script.h"

// The steps that write out what the program shows; the player's user carries them out.
using OutputStep = std::variant<step::Snap, step::State>;

// What one poll brings.
struct PlayedPoll {
  PollRecord record;
  // To be carried out at this poll, in order, before the program sees the poll.
  std::vector<OutputStep> outputs;
  // The steps ran out at this poll, after its outputs: the program ends.
  bool stepsRanOut = false;
};

class ScriptPlayer {
 public:
  static constexpr std::int64_t startClock = 43'200'000;  // noon, in milliseconds

  explicit ScriptPlayer(Script script);

  // What the next poll brings; valid until the poll after it.
  const PlayedPoll& poll();
  // The clock the program reads now, in whole milliseconds of the day.
  std::int64_t clock() const { return clock_; }
  // Whether the next poll finds the steps run out.
  bool stepsRanOut() const { return quietPollsOwed_ == 0 && nextStep_ >= pollStepsEnd_; }
  // When the recorded session came to the next poll, if the script says (an `at` step).
  std::optional<std::int64_t> nextPollAt() const;

 private:
  void startExactClock();
  void takeSteps();
  // Each returns whether the step uses up the poll.
  bool take(const step::Move& s);
  bool take(const step::Press& s);
  bool take(const step::Release& s);
  bool take(const step::Key& s);
  bool take(const step::Break& s);
  bool take(const step::Close& s);
  bool take(const step::Idle& s);
  bool take(const step::Wait& s);
  bool take(const step::SetClock& s);
  bool take(const step::Snap& s);
  bool take(const step::State& s);
  bool take(const step::At& s);
  bool afterInput();
  void moveClock(std::int64_t milliseconds);

  const Timing timing_;
  std::vector<Step> steps_;
  std::size_t nextStep_ = 0;
  // Just after the last step that a poll takes: an input step or an idle.
  std::size_t pollStepsEnd_ = 0;
  int quietPollsOwed_ = 0;
  std::int64_t tickMilliseconds_ = 0;  // the clock's move at each of those polls
  MouseReading mouse_;
  std::int64_t clock_ = startClock;
  bool inputThisPoll_ = false;
  // Kept from poll to poll, so that the many polls that bring nothing cost no allocation.
  PlayedPoll played_;
};
