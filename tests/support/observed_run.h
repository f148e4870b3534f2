// The whole program driven by a replay script, with a look at the screen before every poll.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay_backend.h"

class ObservedRun : public ReplayBackend {
 public:
  ObservedRun(const std::string& script, std::function<void(int poll)> observe);

  PollAnswer pollMouse(const PollContext& context) override;
  // Runs the program from a fresh start; returns its exit status.
  int run();
  std::string reports() const { return reports_.str(); }

 private:
  std::ostringstream states_, reports_;
  std::function<void(int)> observe_;
  int polls_ = 0;
};

// The number of polls the script's steps take: the poll of the step after them is one more.
int pollsOf(const std::string& script);

// What the polls saw of the pop-ups.
bool menuShown();
bool dialogFrameShown();
bool warningShown();
bool aboutBoxShown();
bool propertiesDialogShown();
