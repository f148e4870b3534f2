// A backend that plays a replay script: the steps stand in for the user, the clock runs on
// the polls or as the script sets it, and the screen is written to PNG files on request.
//
// One poll is one pollMouse. In the timing by polls, every poll first moves the clock 1 ms
// ahead; a poll that still owes polls with nothing new does nothing else; otherwise the steps
// are carried out in order: `snap`, `state`, `wait`, `clock` and `at` at once, going on to the
// next step; `idle N` makes this poll and the next N - 1 pass with nothing new (`tick N S`
// likewise, the clock moving S further at each of the N - 1); an input step is applied at
// this poll and makes the next pollsPerInputStep - 1 pass with nothing new. In exact timing the
// clock moves only by the steps, and the input steps go on to the next step as well, so that
// all input before an `idle` is applied at the poll it starts with. At a poll that finds no
// steps left, and no input to apply before them, the program ends with stepsRanOutStatus.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "script/poll_record.h"
#include "script/script.h"
#include "services/keyboard.h"

// Exit statuses of a replay besides the program's own.
constexpr int stepsRanOutStatus = 3;
constexpr int outputFailedStatus = 4;

class ReplayBackend : public Backend {
 public:
  static constexpr int quietPollsAfterInput = pollsPerInputStep - 1;
  static constexpr std::int64_t startClock = 43'200'000;  // noon, in milliseconds

  // stateLine gives the line that a `state` step writes to stateOut (without its line
  // break); stop reports and failed snaps go to reportOut.
  ReplayBackend(Script script, std::function<std::string()> stateLine,
                std::ostream& stateOut = std::cout, std::ostream& reportOut = std::cerr);

  MouseReading pollMouse() override;
  std::string takeKey() override { return keys_.take(); }
  void flushKeys() override { keys_.clear(); }
  float clockSeconds() override;
  void pauseBriefly() override {}
  void reportStop(std::string_view report) override;

  // Tells the observer of every poll and clock reading from now on.
  void observe(PollObserver& observer) { observer_ = &observer; }

  // For a player of the script. Whether the next poll would end the run, the steps being over;
  // and when the session came to the next poll, if the script says (an `at` step).
  bool stepsRanOut() const { return quietPollsOwed_ == 0 && nextStep_ >= pollStepsEnd_; }
  std::optional<std::int64_t> nextPollAt() const;

 private:
  void startExactClock();
  void carryOutSteps();
  // Each returns whether the step uses up the poll.
  bool carryOut(const step::Move& s);
  bool carryOut(const step::Press& s);
  bool carryOut(const step::Release& s);
  bool carryOut(const step::Key& s);
  bool carryOut(const step::Break& s);
  bool carryOut(const step::Close& s);
  bool carryOut(const step::Idle& s);
  bool carryOut(const step::Wait& s);
  bool carryOut(const step::SetClock& s);
  bool carryOut(const step::Snap& s);
  bool carryOut(const step::State& s);
  bool carryOut(const step::At& s);
  bool afterInput();

  const Timing timing_;
  std::vector<Step> steps_;
  std::size_t nextStep_ = 0;
  // Just after the last step that a poll carries out: an input step or an idle.
  std::size_t pollStepsEnd_ = 0;
  int quietPollsOwed_ = 0;
  std::int64_t tickMilliseconds_ = 0;  // the clock's move at each of those polls
  std::function<std::string()> stateLine_;
  std::ostream& stateOut_;
  std::ostream& reportOut_;
  MouseReading mouse_;
  KeyboardBuffer keys_;
  std::int64_t clock_ = startClock;
  // What this poll has done so far, and who is told of it.
  PollRecord poll_;
  bool inputThisPoll_ = false;
  PollObserver* observer_ = nullptr;
};
