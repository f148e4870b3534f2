// A recording played in the window: its steps give the program's polls their input, at the
// pace the recording keeps in its `at` steps, until the user takes the program over.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "backend/backend.h"
#include "replay/replay_backend.h"
#include "script/poll_record.h"
#include "script/script.h"

class Playback : private PollObserver {
 public:
  // The observer, if any, is told of the played polls and clock readings as of the window's.
  Playback(Script recording, PollObserver* observer);

  // The recording has no poll left to give.
  bool over() const { return player_.stepsRanOut(); }
  // When the next poll came in the recorded session, if the recording says.
  std::optional<std::chrono::steady_clock::time_point> nextPollDue() const;
  // One poll; news tells whether it brought the program anything new.
  PollAnswer poll(const PollContext& context, bool& news);

  std::string takeKey() { return player_.takeKey(); }
  void flushKeys() { player_.flushKeys(); }
  float clockSeconds() { return player_.clockSeconds(); }

 private:
  void polled(const PollRecord& poll) override;
  void clockRead(std::int64_t milliseconds) override;
  void waiting() override {}

  std::ostringstream nowhere_;  // for the outputs of a replay, which a player has none of
  ReplayBackend player_;
  PollObserver* observer_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  MouseReading mouse_;
  bool news_ = false;
};
