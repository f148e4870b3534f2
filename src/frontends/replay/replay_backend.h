// A backend that plays a replay script: the steps stand in for the user (script_player.h
// tells how they meet the program's polls), the clock runs on the polls or as the script sets
// it, and the screen is written to PNG files on request. When the steps run out the program
// ends with stepsRanOutStatus, when a snap cannot be written with outputFailedStatus, and when
// the script is refused at a line the polls have come to with scriptRefusedStatus, its message
// the last thing written.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "backend/backend.h"
#include "backend/keyboard_buffer.h"
#include "script/poll_record.h"
#include "script/script.h"
#include "script/script_player.h"

// Exit statuses of a replay besides the program's own.
constexpr int stepsRanOutStatus = 3;
constexpr int outputFailedStatus = 4;

class ReplayBackend : public Backend {
 public:
  // stateLine gives the line that a `state` step writes to stateOut (without its line
  // break); stop reports, failed snaps and the script's refusal go to reportOut. The steps
  // are read up to the first poll's: a line before the first step that is refused throws
  // ScriptError.
  ReplayBackend(std::unique_ptr<StepSource> steps, std::function<std::string()> stateLine,
                std::ostream& stateOut = std::cout, std::ostream& reportOut = std::cerr);
  ReplayBackend(Script script, std::function<std::string()> stateLine,
                std::ostream& stateOut = std::cout, std::ostream& reportOut = std::cerr);

  PollAnswer pollMouse(const PollContext& context) override;
  std::string takeKey() override { return keys_.take(); }
  void flushKeys() override { keys_.clear(); }
  float clockSeconds() override;
  void pauseBriefly() override {}
  void reportStop(std::string_view report) override;

  // Tells the observer of every poll and clock reading from now on.
  void observe(PollObserver& observer) { observer_ = &observer; }

 private:
  bool carryOut(const OutputStep& output, const Screen& screen);
  PollAnswer enter(const PollRecord& record);

  ScriptPlayer player_;
  std::function<std::string()> stateLine_;
  std::ostream& stateOut_;
  std::ostream& reportOut_;
  KeyboardBuffer keys_;
  PollObserver* observer_ = nullptr;
};
