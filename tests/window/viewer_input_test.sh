#!/usr/bin/env bash
# The viewer in a real window sees the user's input as the replay tool sees the same steps: a
# quick click beside the menu closes it, whatever pop-up came before (none, the About box
# closed by a key, a long or a quick click, the dialog cancelled by Esc or by "Atsauk"); a
# button held across several frames shows its pressed face until it comes up; and each state
# is compared with the replay's snap of the same steps.
# Usage: viewer_input_test.sh VIEWER REPLAY_TOOL
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=window_session.sh
source "$(dirname "$0")/window_session.sh"
window_test viewer replay -- "$@"
require_tools Xvfb xdotool xwininfo import convert python3

# The menu of a drag, closed by a click beside its items; then the colours flow, and a click
# stops them.
replay_menu_and_beside() {
  replay_drag 100 100 300 200
  echo "snap menu-$1.png"
  replay_click 500 400
  replay_click 639 479
  echo "snap after-$1.png"
}

make_expected <<STEPS
$(replay_first_picture)
$(replay_menu_and_beside drag)
$(replay_drag 100 100 300 200)
$(replay_click 296 156)
snap about-key.png
key Space
$(replay_click 639 479)
snap closed-about-key.png
$(replay_menu_and_beside about-key)
$(replay_drag 100 100 300 200)
move 296 156
press left
idle 10
snap item-held.png
release
idle 10
snap about-click.png
move 639 479
press left
idle 10
snap about-held.png
release
idle 10
$(replay_click 639 479)
snap closed-about-click.png
$(replay_menu_and_beside about-click)
$(replay_drag 100 100 300 200)
$(replay_click 296 156)
snap about-quick.png
$(replay_click 639 479)
$(replay_click 639 479)
snap closed-about-quick.png
$(replay_menu_and_beside about-quick)
$(replay_drag 100 100 300 200)
$(replay_click 300 188)
snap dialog-esc.png
key Esc
$(replay_click 639 479)
snap closed-dialog-esc.png
$(replay_menu_and_beside dialog-esc)
$(replay_drag 100 100 300 200)
$(replay_click 300 188)
snap dialog-cancel.png
$(replay_click 310 372)
$(replay_click 639 479)
snap closed-dialog-cancel.png
$(replay_menu_and_beside dialog-cancel)
STEPS

# A click of the left button on screen pixel (x, y), held for the given seconds.
held_click_at() {
  point_at "$1" "$2"
  xdotool mousedown 1
  sleep "$3"
  xdotool mouseup 1
}

# Stops the colour cycling once it runs, and checks the picture.
stop_cycling() {
  point_at 639 479
  wait_for_screen cycling || fail "$1: the colours do not flow (last screenshot: viewer_window_shot.png)"
  xdotool click 1
  expect_screen "$2" 639 479
}

# The menu after a drag, and one click beside it, quick or held for the given seconds.
menu_and_beside() {
  local name=$1 hold=$2
  drag_from_to 100 100 300 200
  expect_screen "menu-$name" 300 200
  if [ "$hold" = 0 ]; then click_at 500 400; else held_click_at 500 400 "$hold"; fi
  stop_cycling "the click beside the menu after $name" "after-$name"
}

start_display 1600x1200
start_viewer
point_at 639 479
wait_for_screen cycling || fail "no colour cycling after the render"
xdotool click 1

# --- The menu of the first drag.
menu_and_beside drag 0

# --- The About box, closed by a key.
drag_from_to 100 100 300 200
click_at 296 156
expect_screen about-key 296 156
xdotool key space
stop_cycling "the About box closed by a key" "closed-about-key"
menu_and_beside about-key 0.08

# --- A menu item held across several frames shows its pressed face until the button comes
# up; the About box then closes at the release of a long click.
drag_from_to 100 100 300 200
point_at 296 156
xdotool mousedown 1
expect_screen item-held 296 156
expect_screen item-held 296 156
xdotool mouseup 1
expect_screen about-click 296 156
point_at 639 479
xdotool mousedown 1
expect_screen about-held 639 479
xdotool mouseup 1
stop_cycling "the About box closed by a long click" "closed-about-click"
menu_and_beside about-click 0

# --- The About box, closed by a quick click.
drag_from_to 100 100 300 200
click_at 296 156
expect_screen about-quick 296 156
click_at 639 479
stop_cycling "the About box closed by a quick click" "closed-about-quick"
menu_and_beside about-quick 0.08

# --- The dialog, cancelled by Esc.
drag_from_to 100 100 300 200
click_at 300 188
expect_dialog dialog-esc 300 188
xdotool key Escape
stop_cycling "the dialog cancelled by Esc" "closed-dialog-esc"
menu_and_beside dialog-esc 0.08

# --- The dialog, cancelled by "Atsauk".
drag_from_to 100 100 300 200
click_at 300 188
expect_dialog dialog-cancel 300 188
click_at 310 372
stop_cycling "the dialog cancelled by Atsauk" "closed-dialog-cancel"
menu_and_beside dialog-cancel 0

xdotool key Escape
expect_exit 0 "Esc"
echo "PASS"
