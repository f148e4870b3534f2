// The time of day.
#pragma once

// Seconds since midnight; goes back to 0 at midnight.
float clockSeconds();
