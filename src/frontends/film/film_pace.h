// When each poll of a session comes on the film. A recording's polls come at their moments
// (poll_timeline.h). A script without moments has a time of its polls alone, as the replay's
// clock moves: a millisecond a poll. The window shows each change of the colours for a frame
// of the display before the program may make the next, so there a poll that changed them is
// on the film for a frame of its own, the next poll coming no sooner than the frame after it;
// the colour cycling then moves one step a frame, as in the window.
//
// Times are in ticks of 1 / (1000 fps) seconds, frame i of the film being at tick 1000 i; the
// frame shows the last poll whose time is at or before it.
#pragma once

#include <cstdint>
#include <optional>

#include "backend/screen_record.h"
#include "film/poll_timeline.h"

inline constexpr std::int64_t ticksPerFrame = 1000;

class FilmPace {
 public:
  // Polls go by the timeline's moments where it has them (a null timeline has none).
  FilmPace(int fps, PollTimeline* timeline);

  // The time of the next poll, whose `at` the player gives, and which found the screen in these
  // colours. Never before the poll before.
  std::int64_t nextPoll(std::optional<std::int64_t> at, const Palette& palette);
  // The time of the poll after that one, where it is sure.
  std::optional<std::int64_t> followingPoll() const;

 private:
  std::int64_t ticksOf(const PollTimeline::Moment& moment) const;
  std::int64_t afterByPolls() const;

  const int fps_;
  PollTimeline* const moments_;
  std::optional<std::int64_t> last_;
  Palette lastPalette_ = defaultPalette;
  bool lastChangedColours_ = false;
};
