#!/usr/bin/env bash
# F11 on an X server with no window manager to carry out the fullscreen state: the window
# covers the whole display, the picture whole at the largest whole scale that fits, centred on
# black, the mouse landing on the right pixels; a second F11 puts the window back at its size
# and place. Once on a server that never had a window manager, once on one whose window manager
# was killed and left its marks on the root window.
# Usage: viewer_bare_fullscreen_test.sh VIEWER REPLAY_TOOL
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=window_session.sh
source "$(dirname "$0")/window_session.sh"
window_test viewer replay -- "$@"
require_tools Xvfb xdotool xwininfo xprop import convert

# The first picture; a drag from (100, 100) to (300, 200), whose release opens the menu.
make_expected <<STEPS
$(replay_first_picture)
snap default.png
$(replay_drag_snapped 100 100 300 200)
STEPS

# A display on which the window opens at scale 2 and the whole display takes scale 3, with
# black around it: 40 display pixels left and right, 20 above and below.
display_size=2000x1480

# Whether the last capture shows the window holding the expected picture NAME and nothing else:
# each of its pixels a square of the scale's size, centred, black around it.
window_shows_whole() {
  local window_area="${window_width}x${window_height}"
  cmp -s <(convert "$work/shot.miff" -crop "${window_area}+${window_x}+${window_y}" +repage \
    -depth 8 rgb:-) <(convert "$work/expected/$1.png" -sample "$((scale * 100))%" \
    -background black -gravity center -extent "$window_area" -depth 8 rgb:-)
}

fullscreen_session() {
  local case=$1
  echo "--- $case"
  start_display "$display_size"
  if [ "$case" = "killed window manager" ]; then
    start_window_manager
    kill -KILL "$wm_pid"
    wait "$wm_pid" 2>/dev/null
    wm_pid=""
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" ||
      fail "$case: the root window names no window manager's window"
  fi
  start_viewer
  ((window_width == 1280 && window_height == 960)) ||
    fail "$case: the window opened at ${window_width}x${window_height}, expected 1280x960"
  local windowed_x=$window_x windowed_y=$window_y

  point_at 639 479
  wait_for_screen cycling ||
    fail "$case: no colour cycling after the render (last screenshot: viewer_window_shot.png)"
  xdotool click 1
  expect_screen default

  # --- F11: the window covers the display, the picture at scale 3 in the middle.
  xdotool key F11
  wait_for_window 2000 1480 0 0
  ((scale == 3 && area_x == 40 && area_y == 20)) ||
    fail "$case: fullscreen shows the screen at scale $scale at ($area_x, $area_y)"
  point_at 639 479
  wait_for_screen window_shows_whole default ||
    fail "$case: fullscreen does not show the whole picture (last screenshot: viewer_window_shot.png)"

  # --- The mouse: a drag draws its outline where it went, its release opens the menu there.
  expect_snapped_drag 100 100 300 200

  # --- F11 again: the window at its size and place, the menu still open (the program never
  # saw the keys); its "BAIGTI" ends the program.
  xdotool key F11
  wait_for_window 1280 960 "$windowed_x" "$windowed_y"
  ((scale == 2)) || fail "$case: the restored window shows the screen at scale $scale"
  point_at 300 200
  expect_screen menu 300 200
  point_at 296 220
  xdotool click 1
  expect_exit 0 "$case: BAIGTI after two F11"
  end_session
}

cases=("no window manager")
if command -v openbox >/dev/null; then
  cases+=("killed window manager")
else
  echo "openbox is not installed: no case with a killed window manager"
fi
for case in "${cases[@]}"; do
  fullscreen_session "$case"
done

echo "PASS"
