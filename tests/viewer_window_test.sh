#!/usr/bin/env bash
# The viewer in a real window, on a virtual X display of its own: the window shows the default
# picture exactly as the headless run draws it, its palette flows until a click, the program's pointer follows the mouse, Esc
# ends the program, closing the window ends it at once, and Ctrl+Break stops it with the
# break report.
# Usage: viewer_window_test.sh VIEWER REPLAY_TOOL
set -uo pipefail

viewer=${1:?usage: viewer_window_test.sh VIEWER REPLAY_TOOL}
replay=${2:?usage: viewer_window_test.sh VIEWER REPLAY_TOOL}
title="Mandelbroto funkcijos atvaizdavimas"
skip_status=77

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit "$skip_status"
  fi
done

work=$(mktemp -d)
xvfb_pid=""
viewer_pid=""
cleanup() {
  [ -n "$viewer_pid" ] && kill -KILL "$viewer_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Xvfb picks a free display itself and names it once it accepts clients.
start_display() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(cat "$work/display")"
  timeout 10 sh -c 'until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.1; done' ||
    fail "Xvfb does not answer on $DISPLAY"
}

# Starts the viewer and sets window to its window.
start_viewer() {
  "$viewer" 2>"$work/stderr" &
  viewer_pid=$!
  window=$(timeout 20 xdotool search --sync --name "$title" | head -n 1)
  [ -n "$window" ] || fail "no window named \"$title\" appeared"
  # Without a window manager the keys go to the window under the pointer.
  xdotool windowfocus --sync "$window"
}

# Waits for the viewer to end and checks its exit status.
expect_exit() {
  local expected=$1 what=$2
  timeout 15 sh -c "while kill -0 $viewer_pid 2>/dev/null; do sleep 0.1; done"
  kill -0 "$viewer_pid" 2>/dev/null && fail "$what: the viewer is still running"
  wait "$viewer_pid"
  local status=$?
  viewer_pid=""
  [ "$status" -eq "$expected" ] ||
    fail "$what: exit status $status, expected $expected; stderr: $(cat "$work/stderr")"
}

# Where the 640 x 480 screen lies on the display: whole-number scale, centred in the window.
find_screen_area() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
  ((scale >= 1)) || fail "window ${WIDTH}x${HEIGHT} is smaller than the screen"
  area_x=$((X + (WIDTH - 640 * scale) / 2))
  area_y=$((Y + (HEIGHT - 480 * scale) / 2))
}

# Moves the mouse over screen pixel (x, y).
point_at() {
  xdotool mousemove $((area_x + $1 * scale + scale / 2)) $((area_y + $2 * scale + scale / 2))
}

# The window's screen as 640 x 480 raw RGB, one display pixel of each scaled pixel.
capture_screen() {
  import -window root "$work/shot.png" &&
    convert "$work/shot.png" -crop "$((640 * scale))x$((480 * scale))+${area_x}+${area_y}" \
      +repage -sample 640x480 "rgb:$work/shot.rgb"
}

# The RGB levels of screen pixel (x, y) of the last capture, as "r g b".
pixel() {
  od -An -tu1 -j $((($2 * 640 + $1) * 3)) -N3 "$work/shot.rgb" | xargs
}

# Whether the last capture holds these pixels: x y "r g b" ...
pixels_are() {
  while (($# >= 3)); do
    [ "$(pixel "$1" "$2")" = "$3" ] || return 1
    shift 3
  done
}

# Captures the screen until the check (a command) succeeds, for up to 30 seconds; the last
# capture is kept for the diagnosis.
wait_for_screen() {
  for _ in $(seq 300); do
    capture_screen && "$@" && return 0
    sleep 0.1
  done
  cp "$work/shot.png" viewer_window_shot.png 2>/dev/null
  return 1
}

same_as_expected() { cmp -s "$work/shot.rgb" "$work/expected.rgb"; }

# Closes the window the way a window manager does: the WM_DELETE_WINDOW message.
close_window() {
  python3 - "$1" <<'EOF'
import ctypes, sys

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


display = x11.XOpenDisplay(None)
window = int(sys.argv[1])
event = XEvent()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XCloseDisplay(display)
EOF
}

# --- No arguments are taken.
"$viewer" extra 2>"$work/usage"
status=$?
[ "$status" -eq 2 ] || fail "with an argument: exit status $status, expected 2"
grep -qx "usage: mandelbrot (no arguments)" "$work/usage" || fail "usage text: $(cat "$work/usage")"

start_display

# --- The default picture, as the headless run draws it, after a click has stopped the colour
# cycling.
printf 'idle 100000\nmove 639 479\npress left\nrelease\nidle 10\n' |
  "$replay" - --out "$work/expected.png" >/dev/null
[ -s "$work/expected.png" ] || fail "the replay tool drew no picture"
convert "$work/expected.png" "rgb:$work/expected.rgb" || fail "cannot read the replay's picture"

start_viewer
find_screen_area
# The pointer's tip alone stays on screen, on the black of the corner.
point_at 639 479
# Once the picture is complete its palette flows: the white of the set takes other colours.
cycling() { ! pixels_are 480 230 "255 255 255" && ! pixels_are 480 230 "0 0 0"; }
wait_for_screen cycling ||
  fail "no colour cycling after the render (last screenshot: viewer_window_shot.png)"
xdotool click 1
wait_for_screen same_as_expected ||
  fail "the window does not show the default picture (last screenshot: viewer_window_shot.png)"
# Black outside the plane window, white in the set around plane point 0.
pixels_are 0 0 "0 0 0" 480 230 "255 255 255" 320 475 "0 0 0" ||
  fail "unexpected colours in the default picture (last screenshot: viewer_window_shot.png)"

# --- The pointer: a white arrow with its tip at the mouse, here over the black bottom rows.
point_at 300 470
wait_for_screen pixels_are 301 472 "255 255 255" 303 478 "255 255 255" 299 472 "0 0 0" \
  310 472 "0 0 0" || fail "no pointer at (300, 470) (last screenshot: viewer_window_shot.png)"

# --- Esc while the program waits for a button ends it.
xdotool key Escape
expect_exit 0 "Esc"

# --- Closing the window, here right after it opens, ends the program at once.
start_viewer
close_window "$window" || fail "cannot send WM_DELETE_WINDOW"
expect_exit 0 "closing the window"

# --- Ctrl+Break stops the program wherever it is, and the next key ends it.
start_viewer
find_screen_area
point_at 639 479
xdotool key ctrl+Pause
timeout 10 sh -c "until grep -q 'Hit any key' '$work/stderr'; do sleep 0.1; done" ||
  fail "no break report; stderr: $(cat "$work/stderr")"
# Keys typed before the prompt's pause is over are flushed, so keep typing until it ends.
for _ in $(seq 20); do
  kill -0 "$viewer_pid" 2>/dev/null || break
  xdotool key space
  sleep 0.5
done
expect_exit 130 "Ctrl+Break"
grep -q '^\*Break\*' "$work/stderr" || fail "break report: $(cat "$work/stderr")"

echo "PASS"
