// The time of day.
#pragma once

#include <cstdint>

// Seconds since midnight; goes back to 0 at midnight.
float clockSeconds();

constexpr std::int64_t millisecondsPerDay = 86'400'000;

// The clock value of a time of day in whole milliseconds, the same in every backend, so that
// a recorded clock reads back as the program read it.
float clockValue(std::int64_t milliseconds);
