#!/usr/bin/env bash
# Measures what recording a session costs on disk: it runs the viewer with --record in a window
# on a virtual X display and drives it with xdotool through zoom after zoom, at a person's
# pace (a drag, the menu, a while in the dialog with its cursor blinking, "Vykdyk", the new
# picture looked at), for the minutes given; then it ends the session with Esc, checks that
# the recording replays to the program's exit status, and prints its size.
# Usage: scripts/measure_recording.sh [MINUTES]   (default 10)
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
# shellcheck source=window_measurement.sh
source "$root/scripts/window_measurement.sh"

start_display 1600x1200
recording="$work/session.replay"
start_viewer --record "$recording"

# A person's drag: the button down, the pointer moved in steps, the button up.
slow_drag() {
  point_at "$1" "$2"
  xdotool mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    point_at $(($1 + ($3 - $1) * step / 8)) $(($2 + ($4 - $2) * step / 8))
    sleep 0.05
  done
  xdotool mouseup 1
}

point_at 639 479
wait_for_screen cycling || fail "no colour cycling"
xdotool click 1
zooms=0
end=$((SECONDS + minutes * 60))
while ((SECONDS < end)); do
  slow_drag 260 190 380 280
  sleep 0.8
  click_at 300 188
  sleep 2
  click_at 200 372
  sleep 2
  point_at 639 479
  xdotool click 1
  sleep 3
  zooms=$((zooms + 1))
done
xdotool key Escape
expect_exit 0 "Esc"
"$replay" "$recording" >/dev/null 2>&1
status=$?
((status == 0)) || fail "the recording replays with status $status"
echo "$minutes minutes, $zooms zooms: $(wc -l <"$recording") lines, $(wc -c <"$recording") bytes"
