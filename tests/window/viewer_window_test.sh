#!/usr/bin/env bash
# The viewer in a real window, on a virtual X display of its own, compared with the headless
# run of the same steps: the default picture, the outline during a drag, the menu, the
# About box, and a zoom through the drawing-properties dialog. The palette flows after the
# render, the program's pointer follows the mouse, a resized window keeps the picture sharp
# and centred, Esc ends the program, closing the window ends it at once (also while it
# waits), and Ctrl+Break stops it with the break report.
# Usage: viewer_window_test.sh VIEWER REPLAY_TOOL
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=window_session.sh
source "$(dirname "$0")/window_session.sh"
window_test viewer replay -- "$@"
require_tools Xvfb xdotool xwininfo import convert python3

# The same steps, headless: a click stops the colour cycling after the render, a drag from
# (100, 100) to (300, 200), its release opens the menu, a click on "APIE PROGRAMA".
# (make_expected runs the replay tool; each run adds the snaps it names.)
make_expected <<STEPS
$(replay_first_picture)
snap default.png
$(replay_drag_snapped 100 100 300 200)
$(replay_click 296 156)
snap about.png
STEPS

start_display 1600x1200
start_viewer
((scale == 2)) || fail "the window on a 1600 x 1200 desktop has scale $scale, expected 2"

# --- The default picture, once a click has stopped the colour cycling. The pointer's tip
# alone stays on screen, on the black of the corner.
point_at 639 479
wait_for_screen cycling ||
  fail "no colour cycling after the render (last screenshot: viewer_window_shot.png)"
xdotool click 1
expect_screen default
# Black outside the plane window, white in the set around plane point 0.
pixels_are 0 0 "0 0 0" 480 230 "255 255 255" 320 475 "0 0 0" ||
  fail "unexpected colours in the default picture (last screenshot: viewer_window_shot.png)"

# --- The pointer: a white arrow with its tip at the mouse, here over the black bottom rows.
point_at 300 470
wait_for_screen pixels_are 301 472 "255 255 255" 303 478 "255 255 255" 299 472 "0 0 0" \
  310 472 "0 0 0" || fail "no pointer at (300, 470) (last screenshot: viewer_window_shot.png)"

# --- A drag shows its outline; its release opens the menu; the first item opens the About box.
expect_snapped_drag 100 100 300 200
point_at 296 156
xdotool click 1
expect_screen about 296 156

# --- Any key closes the About box; the next pass cycles the colours again.
xdotool key space
point_at 639 479
wait_for_screen cycling || fail "no colour cycling after the About box"

# --- A window of other proportions shows the screen at the largest whole scale that fits,
# centred on black; the mouse still lands on the right pixels.
xdotool windowsize --sync "$window" 1500 800
find_screen_area
((scale == 1 && area_x == window_x + 430 && area_y == window_y + 160)) ||
  fail "a 1500 x 800 window places the screen at scale $scale, offset ($((area_x - window_x)), $((area_y - window_y)))"
point_at 639 479
xdotool click 1
expect_screen default
bordered() {
  [ "$(convert "$work/shot.miff" -crop "1x1+$((window_x + 5))+$((window_y + 400))" \
    -depth 8 rgb:- | od -An -tu1 | xargs)" = "0 0 0" ]
}
bordered || fail "the border beside the screen is not black (last screenshot: viewer_window_shot.png)"

# --- Esc while the program waits for a button ends it.
xdotool key Escape
expect_exit 0 "Esc"

# --- Closing the window, here right after it opens, ends the program at once.
start_viewer
close_window "$window" || fail "cannot send WM_DELETE_WINDOW"
expect_exit 0 "closing the window"

# --- A zoom: a drag, the menu's "PIESIMO SAVYBES", the dialog, the iteration limit typed
# into its field, "Vykdyk", and the new picture drawn over the old one.
make_expected <<STEPS
$(replay_first_picture)
$(replay_drag 100 50 400 300)
$(replay_click 300 188)
snap dialog.png
$(replay_click 380 172)
key Backspace
key Backspace
key Backspace
type 100
$(replay_click 200 372)
$(replay_first_picture)
snap zoomed.png
STEPS
start_viewer
point_at 639 479
wait_for_screen cycling || fail "no colour cycling before the zoom"
xdotool click 1
expect_screen default
drag_from_to 100 50 400 300
expect_screen menu 400 300
click_at 300 188
expect_dialog dialog 300 188
click_at 380 172
xdotool key BackSpace BackSpace BackSpace 1 0 0
click_at 200 372
point_at 639 479
wait_for_screen cycling || fail "no colour cycling after the zoom"
xdotool click 1
expect_screen zoomed 639 479
xdotool key Escape
expect_exit 0 "Esc after the zoom"

# --- Closing the window while the program sleeps, waiting for a button, ends it as cleanly.
# Done a few times: the window used to be refused a late wakeup at times, and end with an X
# error.
for _ in 1 2 3 4 5; do
  start_viewer
  point_at 639 479
  wait_for_screen cycling || fail "no colour cycling before the close"
  xdotool click 1
  # A moment of the program's wait for a button, in which it sleeps between polls.
  sleep 0.3
  close_window "$window" || fail "cannot send WM_DELETE_WINDOW"
  expect_exit 0 "closing the waiting window"
done

# --- Ctrl+Break stops the program wherever it is, and the next key ends it.
start_viewer
point_at 639 479
xdotool key ctrl+Pause
timeout 20 sh -c "until grep -q 'Hit any key' '$work/stderr'; do sleep 0.1; done" ||
  fail "no break report; stderr: $(cat "$work/stderr")"
# Keys typed before the prompt's pause is over are flushed, so keep typing until it ends.
for _ in $(seq 40); do
  kill -0 "$viewer_pid" 2>/dev/null || break
  xdotool key space
  sleep 0.5
done
expect_exit 130 "Ctrl+Break"
grep -q '^\*Break\*' "$work/stderr" || fail "break report: $(cat "$work/stderr")"

echo "PASS"
