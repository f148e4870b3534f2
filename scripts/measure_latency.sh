#!/usr/bin/env bash
# Measures how long the viewer's window takes to show its answer to the user's input: for each
# case of the controls table (the colour cycling stopped, each pop-up opened and closed, a digit
# typed, a mode button) it drives the viewer into the state before it with xdotool, sends the
# input and reads the display until it shows the answer (scripts/frame_latency.py), on a
# virtual X display at scale 1. Prints the median and the largest of a few runs, in ms; one
# look at the display takes a few ms, which is the resolution.
# Usage: scripts/measure_latency.sh [RUNS]   (default 3)
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
# shellcheck source=window_measurement.sh
source "$root/scripts/window_measurement.sh"

# The screens the answers show, headless.
make_expected <<STEPS
$(replay_first_picture)
snap default.png
$(replay_drag 100 100 300 200)
snap menu.png
$(replay_click 296 156)
snap about.png
key Space
$(replay_click 639 479)
$(replay_drag 100 100 300 200)
$(replay_click 300 188)
snap dialog.png
$(replay_click 380 172)
key Backspace
key Backspace
type 500
$(replay_click 200 372)
idle 1000
snap warning.png
STEPS
for name in default menu about dialog warning; do
  convert "$work/expected/$name.png" -depth 8 "rgb:$work/expected/$name.rgb"
done

declare -A figures
# latency CASE (--shows NAME | --changes N) [--mask X1 Y1 X2 Y2]... ACTION ARGUMENT
latency() {
  local case=$1 ms
  shift
  if [ "$1" = --shows ]; then set -- --shows "$work/expected/$2.rgb" "${@:3}"; fi
  ms=$(python3 "$root/scripts/frame_latency.py" "$area_x" "$area_y" "$scale" "$@") ||
    fail "$case: no answer within the time limit"
  figures[$case]+="$ms "
}
pointer_mask() { echo --mask "$1" "$2" $(($1 + 9)) $(($2 + 15)); }
# Lets the window settle after the pointer has moved.
settle() { sleep 0.3; }

cases=("colour cycling stopped" "menu opened (drag released)" "menu closed (click beside)"
  "About box opened" "About box closed by a key" "About box closed by a click"
  "dialog opened" "digit typed" "mode button (XOR)" "dialog cancelled (Esc)"
  "dialog cancelled (Atsauk)" "warning opened (Vykdyk)" "warning answered (t)")

# From the colour cycling after a render or a closed pop-up: stops it and opens the menu.
to_menu() {
  point_at 639 479
  wait_for_screen cycling || fail "no colour cycling"
  xdotool click 1
  expect_screen default 639 479
  drag_from_to 100 100 300 200
  expect_screen menu 300 200
}

to_dialog() {
  to_menu
  click_at 300 188
  expect_dialog dialog 300 188
}

one_run() {
  start_viewer
  point_at 639 479
  wait_for_screen cycling || fail "no colour cycling after the render"
  settle
  latency "colour cycling stopped" --shows default $(pointer_mask 639 479) click 1

  point_at 100 100
  xdotool mousedown 1
  point_at 300 200
  settle
  latency "menu opened (drag released)" --shows menu $(pointer_mask 300 200) up 1
  point_at 500 400
  settle
  latency "menu closed (click beside)" --changes 1 $(pointer_mask 500 400) click 1

  to_menu
  point_at 296 156
  settle
  latency "About box opened" --shows about $(pointer_mask 296 156) click 1
  latency "About box closed by a key" --changes 1 $(pointer_mask 296 156) key space

  to_menu
  click_at 296 156
  expect_screen about 296 156
  point_at 639 479
  settle
  latency "About box closed by a click" --changes 1 $(pointer_mask 639 479) click 1

  to_menu
  point_at 300 188
  settle
  latency "dialog opened" --shows dialog $(pointer_mask 300 188) --mask 306 148 462 324 click 1
  latency "dialog cancelled (Esc)" --changes 1 $(pointer_mask 300 188) key Escape

  # The digit: more pixels change than the 9 of the blinking bar.
  to_dialog
  click_at 380 172
  settle
  latency "digit typed" --changes 12 $(pointer_mask 380 172) key 5
  point_at 270 348
  settle
  latency "mode button (XOR)" --changes 1 $(pointer_mask 270 348) --mask 306 148 462 324 click 1
  point_at 310 372
  settle
  latency "dialog cancelled (Atsauk)" --changes 1 $(pointer_mask 310 372) \
    --mask 306 148 462 324 click 1

  to_dialog
  click_at 380 172
  xdotool key BackSpace BackSpace 5 0 0
  point_at 200 372
  settle
  latency "warning opened (Vykdyk)" --shows warning $(pointer_mask 200 372) click 1
  latency "warning answered (t)" --changes 1 $(pointer_mask 200 372) key t

  close_window "$window"
  expect_exit 0 "closing the window"
}

start_display 1024x768
for _ in $(seq "$runs"); do one_run; done
echo "input                         median  largest (ms, $runs runs)"
for case in "${cases[@]}"; do
  read -ra values <<<"${figures[$case]}"
  printf '%s\n' "${values[@]}" | sort -n | awk -v c="$case" '
    { v[NR] = $1 } END { printf "%-30s %5d %7d\n", c, v[int((NR + 1) / 2)], v[NR] }'
done
