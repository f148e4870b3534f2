// The block walk's own steps that both engines share: the poll for an interrupt and the move of
// the cursor from root block to root block.
#include "render/reference/block_walk.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/wait_key_or_click.h"

namespace {

// The first 32-bit row at or below the bound, which a cursor counts as past; infinity for a
// bound beyond the 32-bit range.
float atOrBelow(double bound) {
  const float row = cursorPosition(bound);
  return row < bound ? std::nextafter(row, std::numeric_limits<float>::infinity()) : row;
}

}  // namespace

void pollForInterrupt() {
  float buttons, x, y;
  mouseStatus(buttons, x, y);
  const bool keyWaiting = !readKey().empty();
  if (!keyWaiting && buttons == 0) return;
  waitForRelease(buttons, x, y);
  viewParameters.abortFlag = 1;
}

// Far from the origin (beyond 2^31) a step of 94 no longer moves a 32-bit cursor, and the
// blocks after it can never be reached: the row ends there, and a row that cannot move on ends
// the picture, with the cursor past the window so that the next pass does not render it again.
bool advanceCursor(RenderCursor& cursor, const ViewParameters& v) {
  const float nextX = cursor.x + rootBlockSize;
  if (nextX != cursor.x) {
    cursor.x = nextX;
    if (cursor.x < v.screenX2) return true;
  }
  cursor.x = cursorPosition(v.screenX1);
  const float nextY = cursor.y + rootBlockSize;
  cursor.y = nextY != cursor.y ? nextY : atOrBelow(v.screenY2);
  return cursor.y < v.screenY2;
}
