#!/usr/bin/env bash
# The viewer started where it finds no display: at once, one plain line naming what it tried,
# exit status 1, and nothing left running.
# Usage: viewer_no_display_test.sh VIEWER
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=window_session.sh
source "$(dirname "$0")/window_session.sh"
window_test viewer -- "$@"

# How long the viewer may take to give up: it tries each display once and waits for none.
seconds=5

# Whether a process of ours still carries the mark in its environment.
marked_process_left() {
  grep -lsz "^MANDELBROT_TEST_MARK=$1\$" /proc/[0-9]*/environ >/dev/null
}

# environment settings | the line expected on standard error
cases=(
  "|mandelbrot: found no display: tried X11 (DISPLAY is not set), Wayland (WAYLAND_DISPLAY is not set)"
  "DISPLAY=:4711|mandelbrot: found no display: tried X11 at :4711 (x11 not available), Wayland (WAYLAND_DISPLAY is not set)"
  "WAYLAND_DISPLAY=wayland-47|mandelbrot: found no display: tried X11 (DISPLAY is not set), Wayland at wayland-47 (XDG_RUNTIME_DIR is not set)"
  "WAYLAND_DISPLAY=wayland-47 XDG_RUNTIME_DIR=$work|mandelbrot: found no display: tried X11 (DISPLAY is not set), Wayland at wayland-47 (wayland not available)"
  "SDL_VIDEODRIVER=nonesuch|mandelbrot: found no display: tried SDL_VIDEODRIVER=nonesuch (nonesuch not available)"
)
for i in "${!cases[@]}"; do
  settings=${cases[$i]%%|*}
  expected=${cases[$i]#*|}
  mark="$$-$i"
  # shellcheck disable=SC2086  # the settings are words for env
  timeout -k 1 "$seconds" env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
    MANDELBROT_TEST_MARK="$mark" $settings "$viewer" 2>"$work/stderr"
  status=$?
  ((status != 124 && status != 137)) ||
    fail "with \"$settings\": the viewer had not ended after $seconds seconds"
  [ "$status" -eq 1 ] || fail "with \"$settings\": exit status $status, expected 1"
  [ "$(cat "$work/stderr")" = "$expected" ] ||
    fail "with \"$settings\": standard error is \"$(cat "$work/stderr")\", expected \"$expected\""
  marked_process_left "$mark" && fail "with \"$settings\": a process is left running"
done
echo "PASS"
