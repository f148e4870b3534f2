// The flowing palette shown after every render.
#pragma once

#include <cstdint>

// The packed colour of palette entry 1 to 15 at phase t.
std::int32_t cyclingColour(int index, float t);
// Rewrites entries 1 to 15 pass after pass until Esc or a mouse button, then gives the default
// palette back.
void cyclePalette();
