// A backend that plays a replay script: the steps stand in for the user, the clock runs on
// the polls, and the screen is written to PNG files on request.
//
// One poll is one pollMouse. Every poll first moves the clock 1 ms ahead. A poll that still
// owes polls with nothing new does nothing else. Otherwise the steps are carried out in
// order: `snap`, `state`, `wait` and `clock` at once, going on to the next step; `idle N`
// makes this poll and the next N - 1 pass with nothing new; an input step is applied at this
// poll and makes the next 5 pass with nothing new. At a poll that finds no steps left the
// program ends with stepsRanOutStatus.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/scripted/script.h"

// Exit statuses of a replay besides the program's own.
constexpr int stepsRanOutStatus = 3;
constexpr int outputFailedStatus = 4;

class ScriptedBackend : public Backend {
 public:
  static constexpr int quietPollsAfterInput = 5;
  static constexpr std::int64_t startClock = 43'200'000;  // noon, in milliseconds

  // stateLine gives the line that a `state` step writes to stateOut (without its line
  // break); stop reports and failed snaps go to reportOut.
  ScriptedBackend(std::vector<Step> steps, std::function<std::string()> stateLine,
                  std::ostream& stateOut = std::cout, std::ostream& reportOut = std::cerr);

  MouseReading pollMouse() override;
  std::string takeKey() override { return keys_.take(); }
  void flushKeys() override { keys_.clear(); }
  float clockSeconds() override;
  void pauseBriefly() override {}
  void reportStop(std::string_view report) override;

 private:
  void carryOutSteps();
  // Each returns whether the step uses up the poll.
  bool carryOut(const step::Move& s);
  bool carryOut(const step::Press& s);
  bool carryOut(const step::Release& s);
  bool carryOut(const step::Key& s);
  bool carryOut(const step::Break& s);
  bool carryOut(const step::Idle& s);
  bool carryOut(const step::Wait& s);
  bool carryOut(const step::SetClock& s);
  bool carryOut(const step::Snap& s);
  bool carryOut(const step::State& s);
  bool afterInput();

  std::vector<Step> steps_;
  std::size_t nextStep_ = 0;
  int quietPollsOwed_ = 0;
  std::function<std::string()> stateLine_;
  std::ostream& stateOut_;
  std::ostream& reportOut_;
  MouseReading mouse_;
  KeyboardBuffer keys_;
  std::int64_t clock_ = startClock;
};
