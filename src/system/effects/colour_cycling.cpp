#include "effects/colour_cycling.h"

#include <cmath>
#include <string>

#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/screen.h"

namespace {

// A level from 0 to 50; 50 only where the cosine is exactly 1, so the colours stay dimmer
// than full scale.
std::int32_t level(double angle) {
  return static_cast<std::int32_t>(std::floor(std::fabs(std::cos(angle)) * 50));
}

// Takes a waiting key out of the buffer whatever it is; only Esc or a button ends the cycling.
bool stopRequested() {
  const std::string key = readKey();
  float buttons, x, y;
  mouseStatus(buttons, x, y);
  return key == "\x1b" || buttons != 0;
}

}  // namespace

std::int32_t cyclingColour(int index, float t) {
  // Neighbouring entries are a tenth of a radian apart; the phase runs at three speeds, so
  // blue, green and red drift against each other.
  const double offset = index / 10.0, phase = t;
  const std::int32_t blue = level(offset + phase);
  const std::int32_t green = level(offset + phase / 2);
  const std::int32_t red = level(offset + phase / 3);
  return blue * 65536 + green * 256 + red;
}

void cyclePalette() {
  float t = 0;
  do {
    for (int i = 1; i <= 15; ++i) setPaletteEntry(i, cyclingColour(i, t));
    t = t + 0.03f;
  } while (!stopRequested());
  resetPalette();
}
