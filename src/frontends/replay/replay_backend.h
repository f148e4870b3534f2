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
#include <optional>
#include <string>

#include "backend/backend.h"
#include "backend/keyboard_buffer.h"
#include "script/poll_record.h"
#include "script/script.h"
#include "script/script_player.h"

// Exit statuses of a replay besides the program's own.
constexpr int stepsRanOutStatus = 3;
constexpr int outputFailedStatus = 4;

// Told of each poll the program takes in, with the screen as the poll found it, the mouse it
// brought and its `at`, where the script gives one: what a film of the session is cut from.
// False ends the run with outputFailedStatus, the film not being written.
class PollWatcher {
 public:
  virtual ~PollWatcher() = default;
  virtual bool watched(const PollContext& context, const MouseReading& mouse,
                       std::optional<std::int64_t> at) = 0;
};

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
  // Tells the watcher of every poll from now on.
  void watch(PollWatcher& watcher) { watcher_ = &watcher; }

 private:
  bool carryOut(const OutputStep& output, const Screen& screen);
  PollAnswer enter(const PollRecord& record);

  ScriptPlayer player_;
  std::function<std::string()> stateLine_;
  std::ostream& stateOut_;
  std::ostream& reportOut_;
  KeyboardBuffer keys_;
  PollObserver* observer_ = nullptr;
  PollWatcher* watcher_ = nullptr;
};
