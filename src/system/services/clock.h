// The time of day.
#pragma once

#include "backend/clock_value.h"

// Seconds since midnight; goes back to 0 at midnight.
float clockSeconds();
