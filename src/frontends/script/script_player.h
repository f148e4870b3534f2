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
// out; one that comes to a line the script is refused at is where the script was refused.
//
// The steps are taken from their source as the polls come to them: the player reads ahead
// only as far as it must to foresee the next poll, to the next step that takes a poll, so
// that the steps held at any time are those of one poll.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "script/poll_record.h"
#include "script/script.h"

// The steps that write out what the program shows; the player's user carries them out.
using OutputStep = std::variant<step::Snap, step::State>;

inline bool isOutput(const Step& s) {
  return std::holds_alternative<step::Snap>(s) || std::holds_alternative<step::State>(s);
}

// What one poll brings.
struct PlayedPoll {
  PollRecord record;
  // To be carried out at this poll, in order, before the program sees the poll.
  std::vector<OutputStep> outputs;
  // The steps ran out at this poll, after its outputs: the program ends.
  bool stepsRanOut = false;
  // The script was refused at this poll, after its outputs, with this message (a ScriptError's
  // what()): the program ends with scriptRefusedStatus.
  std::optional<std::string> refusal;
};

class ScriptPlayer {
 public:
  static constexpr std::int64_t startClock = 43'200'000;  // noon, in milliseconds

  // Reads the steps up to the first poll's; a refusal of a line before the first
  // step, which tells the timing, throws ScriptError here. Any later refusal comes with the poll
  // that reaches it.
  explicit ScriptPlayer(std::unique_ptr<StepSource> steps);
  explicit ScriptPlayer(Script script);

  // What the next poll brings; valid until the poll after it.
  const PlayedPoll& poll();
  // The next poll's next output step, taken before the rest of the poll's steps are read: a
  // user that carries each out as it comes shows it before the script has more to read. The
  // outputs taken so are none of the poll's outputs; poll() completes the poll.
  std::optional<OutputStep> nextOutput();
  // The clock the program reads now, in whole milliseconds of the day.
  std::int64_t clock() const { return clock_; }
  // Asked between polls: whether the next poll finds the steps run out.
  bool stepsRanOut() const { return quietPollsOwed_ == 0 && !pollStepAhead(); }
  // When the recorded session came to the next poll, if the script says (an `at` step).
  std::optional<std::int64_t> nextPollAt() const;

 private:
  void startExactClock();
  void startPoll();
  std::optional<OutputStep> takeStep();
  // The step i places ahead, read from the source where it is not yet; nothing after the
  // last step or at a refusal.
  const Step* ahead(std::size_t i) const;
  // Whether an input step or an idle, which a poll takes, comes before the steps end.
  bool pollStepAhead() const;
  bool takesPoll(const Step& s) const;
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
  bool take(const step::At& s);
  bool afterInput();
  void moveClock(std::int64_t milliseconds);

  // Read ahead as the polls are foreseen; the source's refusal stands where it was met.
  mutable std::unique_ptr<StepSource> source_;
  mutable std::deque<Step> ahead_;
  mutable std::optional<std::string> refusal_;
  const Timing timing_;
  int quietPollsOwed_ = 0;
  std::int64_t tickMilliseconds_ = 0;  // the clock's move at each of those polls
  MouseReading mouse_;
  std::int64_t clock_ = startClock;
  bool inputThisPoll_ = false;
  // A poll begun by nextOutput(), and whether its steps are all taken.
  bool pollOpen_ = false;
  bool pollComplete_ = false;
  // Kept from poll to poll, so that the many polls that bring nothing cost no allocation.
  PlayedPoll played_;
};
