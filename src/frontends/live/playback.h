// A recording played in the window: its steps give the program's polls their input, at the
// pace the recording keeps in its `at` steps, until the user takes the program over. Its lines
// are read as they are played: a line the recording is refused at ends the program when the
// playback comes to it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "backend/backend.h"
#include "backend/keyboard_buffer.h"
#include "script/poll_record.h"
#include "script/script.h"
#include "script/script_player.h"

class Playback {
 public:
  // The observer, if any, is told of the played polls and clock readings as of the window's.
  // A line before the first step that is refused throws ScriptError.
  Playback(std::unique_ptr<StepSource> recording, PollObserver* observer);

  // The recording has no poll left to give.
  bool over() const { return player_.stepsRanOut(); }
  // When the next poll came in the recorded session, if the recording says.
  std::optional<std::chrono::steady_clock::time_point> nextPollDue() const;
  // One poll; news tells whether it brought the program anything new. At a line the recording
  // is refused at, the answer ends the program with scriptRefusedStatus.
  PollAnswer poll(bool& news);
  // The message of the refusal the playback came to, if it did.
  const std::optional<std::string>& refusal() const { return refusal_; }

  std::string takeKey() { return keys_.take(); }
  void flushKeys() { keys_.clear(); }
  float clockSeconds();

 private:
  ScriptPlayer player_;
  PollObserver* observer_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  MouseReading mouse_;
  KeyboardBuffer keys_;
  std::optional<std::string> refusal_;
};
