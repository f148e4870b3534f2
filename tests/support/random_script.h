// Replay scripts drawn at random from a seed, for runs of the whole program. A seed gives the
// same script with every standard library: the numbers are made from the engine's own output,
// whose sequence is fixed, and never pass through its distributions.
#pragma once

#include <cstdint>
#include <string>

struct RandomScript {
  std::string text;
  int steps = 0;  // as the replay counts them: every key of a `type` line is one
};

// Mostly what a user does (a picture, a drag, the menu, the dialog, the warning), each part
// sometimes spoilt or left out, with stray input of every kind in between, so that runs
// reach every state of the program often and in unusual orders.
RandomScript randomScript(std::uint32_t seed);
