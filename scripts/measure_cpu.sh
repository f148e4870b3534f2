#!/usr/bin/env bash
# Measures the CPU time the viewer takes, all its threads together, in each state in which it
# waits for the user: it runs the viewer in a window on a virtual X display, drives it into
# each state with xdotool, waits until the window shows it (compared with the headless run of
# the same steps) and then leaves it alone for a few seconds, reading the process's user and
# system time from /proc. Prints one line per state, in percent of one core.
# Usage: scripts/measure_cpu.sh [SECONDS]   (default 5 per state)
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-5}
# shellcheck source=window_measurement.sh
source "$root/scripts/window_measurement.sh"

# The same steps headless: the pictures each state shows.
make_expected <<STEPS
$(replay_first_picture)
snap default.png
$(replay_drag 100 100 300 200)
snap menu.png
$(replay_click 296 156)
snap about.png
key Space
idle 100
$(replay_click 639 479)
$(replay_drag 100 50 400 300)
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

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$viewer_pid/stat"; }
now() { date +%s.%N; }

# Leaves the viewer alone for the given seconds and prints its CPU share for the state.
measure() {
  local state=$1 ticks0 ticks1 t0 t1
  ticks0=$(cpu_ticks) t0=$(now)
  sleep "$seconds"
  ticks1=$(cpu_ticks) t1=$(now)
  awk -v s="$state" -v d=$((ticks1 - ticks0)) -v hz="$ticks_per_second" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%-28s %6.2f %%\n", s, 100 * d / hz / (t1 - t0) }'
}

start_display 1600x1200
start_viewer
echo "state                        CPU (one core = 100 %)"

point_at 639 479
wait_for_screen cycling || fail "no colour cycling after the render"
measure "colour cycling"

xdotool click 1
expect_screen default
measure "waiting for a button"

drag_from_to 100 100 300 200
expect_screen menu 300 200
measure "main menu"

point_at 296 156
xdotool click 1
expect_screen about 296 156
measure "About box"

xdotool key space
point_at 639 479
wait_for_screen cycling || fail "no colour cycling after the About box"
xdotool click 1
drag_from_to 100 50 400 300
click_at 300 188
expect_dialog dialog 300 188
measure "properties dialog"

click_at 380 172
xdotool key BackSpace BackSpace 5 0 0
click_at 200 372
expect_screen warning 200 372
measure "iteration warning"

close_window "$window"
expect_exit 0 "closing the window"
