#!/usr/bin/env bash
# The viewer's window on a desktop with a window manager: it opens at a whole scale that fits
# the desktop with its frame, F11 switches it to the whole display and back without the
# program ever seeing the key, and the mouse lands on the right pixels in either.
# Usage: viewer_fullscreen_test.sh VIEWER REPLAY_TOOL
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=window_session.sh
source "$(dirname "$0")/window_session.sh"
window_test viewer replay -- "$@"
require_tools Xvfb openbox xdotool xwininfo xprop import convert

# A drag from (100, 100) to (300, 200) whose release opens the menu.
make_expected <<STEPS
$(replay_first_picture)
$(replay_drag 100 100 300 200)
snap menu.png
STEPS

start_display 1600x1200
start_window_manager
start_viewer

# --- The window opens at scale 2, wholly on the desktop with its frame.
((window_width == 1280 && window_height == 960)) ||
  fail "the window opened at ${window_width}x${window_height}, expected 1280x960"
read -r frame_left frame_right frame_top frame_bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
  sed 's/.*= //; s/,//g')
((window_x - frame_left >= 0 && window_y - frame_top >= 0 &&
  window_x + window_width + frame_right <= 1600 &&
  window_y + window_height + frame_bottom <= 1200)) || fail "the framed window leaves the desktop"

point_at 639 479
wait_for_screen cycling ||
  fail "no colour cycling after the render (last screenshot: viewer_window_shot.png)"
xdotool click 1
drag_from_to 100 100 300 200
expect_screen menu 300 200

# --- F11: the whole display, the screen at scale 2 in the middle, black around it. A key that
# reached the open menu would make it close at the next key, here the second F11.
windowed_x=$window_x windowed_y=$window_y
xdotool key F11
wait_for_window 1600 1200
((area_x == 160 && area_y == 120)) || fail "fullscreen: the screen lies at ($area_x, $area_y)"
point_at 300 200
expect_screen menu 300 200
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
  fail "the window is not in the fullscreen state"

# --- F11 again: back to the window at its place, the menu still open; its "BAIGTI" ends the
# program.
xdotool key F11
wait_for_window 1280 960 "$windowed_x" "$windowed_y"
point_at 300 200
expect_screen menu 300 200
point_at 296 220
xdotool click 1
expect_exit 0 "BAIGTI after two F11"

echo "PASS"
