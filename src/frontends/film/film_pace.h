// When each poll of a session comes on the film. The window shows each change of the colours
// for a frame of the display before the program may make the next, so on the film a poll that
// changed them has a frame of its own, the next poll coming no sooner than the frame after
// it: the colour cycling moves one step a frame, as in the window. Otherwise the polls take
// the time the script gives them. A recording's polls go by its moments (poll_timeline.h): the
// poll of an `at` comes at it, the quiet polls after it in quick succession, a thousandth of a
// frame each, as a render at the machine's speed goes by in the window, but none after the
// next `at`, where those left wait. A script without moments goes by the replay's clock: a
// millisecond a poll.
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
  // The earliest the poll after the last may come.
  std::int64_t afterLast() const;

  const int fps_;
  PollTimeline* const moments_;
  std::optional<std::int64_t> last_;
  std::optional<std::int64_t> latest_;  // the next `at`: no poll of the stretch comes after
  Palette lastPalette_ = defaultPalette;
  bool lastChangedColours_ = false;
};
