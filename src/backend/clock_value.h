// The clock as the program reads it: seconds since midnight, going back to 0 at midnight.
#pragma once

#include <cstdint>

constexpr std::int64_t millisecondsPerDay = 86'400'000;

// The clock value of a time of day in whole milliseconds, the same in every front end, so that
// a recorded clock reads back as the program read it.
inline float clockValue(std::int64_t milliseconds) {
  return static_cast<float>(static_cast<double>(milliseconds) / 1000);
}
