# The viewer in a real window on a virtual X display of its own, driven with xdotool and seen
# through screenshots. Sourced by the window tests, which begin with window_test, and by the
# measurements in scripts/, which set viewer (the viewer's path) and work (a scratch
# directory) themselves.
# shellcheck shell=bash disable=SC2154  # work, viewer and replay are the caller's

title="Mandelbroto funkcijos atvaizdavimas"
skip_status=77
xvfb_pid=""
wm_pid=""
viewer_pid=""

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Exits with the skip status unless every tool named is installed.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed"
      exit "$skip_status"
    fi
  done
}

# Ends the viewer, the window manager and the display; a test may start another session then.
end_session() {
  [ -n "$viewer_pid" ] && kill -KILL "$viewer_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  viewer_pid="" wm_pid="" xvfb_pid=""
}

# The start of a window test: window_test NAME... -- "$@" sets the variable of each name to the
# test's argument in its place, as a full path (viewer, and replay for the replay tool), and
# work to a scratch directory; the session and the directory end with the test. Arguments
# that do not match the names end it with the test's own "# Usage:" line.
window_test() {
  local names=() name
  while (($# > 0)) && [ "$1" != -- ]; do
    names+=("$1")
    shift
  done
  shift
  if (($# != ${#names[@]})); then
    sed -n 's/^# Usage: /usage: /p' "$0" >&2
    exit 2
  fi
  for name in "${names[@]}"; do
    printf -v "$name" %s "$(realpath "$1")"
    shift
  done
  work=$(mktemp -d)
  trap 'end_session; rm -rf "$work"' EXIT
}

# Starts a virtual display of the given size (default 1600x1200, where the window takes scale
# 2); Xvfb picks a free display itself and names it once it accepts clients.
start_display() {
  local size=${1:-1600x1200}
  # Not the name of an earlier session's display, read before this server writes its own.
  rm -f "$work/display"
  # -noreset: by default the server starts afresh whenever its last client leaves, and a client
  # that connects just then (the window manager after the readiness check) is refused.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
  xvfb_pid=$!
  timeout 20 sh -c "until [ -s '$work/display' ]; do sleep 0.1; done" ||
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
  timeout 10 sh -c 'until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.1; done' ||
    fail "Xvfb does not answer on $DISPLAY"
}

# Starts the window manager openbox and waits until it manages the display.
start_window_manager() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  timeout 20 sh -c 'until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    sleep 0.1; done' || fail "openbox did not start: $(cat "$work/openbox.log")"
}

# Starts the viewer, with the options given, waits for its window and finds its screen
# (find_screen_area). Without a window manager the keys go to the focused window, so it is
# focused here.
start_viewer() {
  "$viewer" "$@" 2>"$work/stderr" &
  viewer_pid=$!
  # Looked for every 20 ms, for up to 20 s: xdotool's own --sync looks only every half second.
  local deadline=$((SECONDS + 20))
  until window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1) &&
    [ -n "$window" ] || ((SECONDS >= deadline)); do
    sleep 0.02
  done
  [ -n "$window" ] || fail "no window named \"$title\" appeared"
  xdotool windowfocus --sync "$window"
  find_screen_area
}

# Waits for the viewer to end and checks its exit status.
expect_exit() {
  local expected=$1 what=$2 status
  timeout 30 sh -c "while kill -0 $viewer_pid 2>/dev/null; do sleep 0.1; done"
  kill -0 "$viewer_pid" 2>/dev/null && fail "$what: the viewer is still running"
  wait "$viewer_pid"
  status=$?
  viewer_pid=""
  [ "$status" -eq "$expected" ] ||
    fail "$what: exit status $status, expected $expected; stderr: $(cat "$work/stderr")"
}

# Where the window and its 640 x 480 screen lie on the display: whole-number scale, centred
# in the window. xwininfo gives the window's own position also inside a window manager's frame.
find_screen_area() {
  local info
  info=$(xwininfo -id "$window") || fail "xwininfo cannot see the window"
  window_x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  window_y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  window_width=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  window_height=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
  scale=$((window_width / 640 < window_height / 480 ? window_width / 640 : window_height / 480))
  ((scale >= 1)) || fail "window ${window_width}x${window_height} is smaller than the screen"
  area_x=$((window_x + (window_width - 640 * scale) / 2))
  area_y=$((window_y + (window_height - 480 * scale) / 2))
}

# Waits until the window has the size WIDTH x HEIGHT, and lies at (X, Y) if they are given,
# then finds its screen there: wait_for_window WIDTH HEIGHT [X Y].
wait_for_window() {
  local deadline=$((SECONDS + 20))
  until find_screen_area && ((window_width == $1 && window_height == $2)) &&
    { (($# < 4)) || ((window_x == $3 && window_y == $4)); }; do
    ((SECONDS < deadline)) || fail "the window did not become $1 x $2${3:+ at ($3, $4)}:" \
      "it is $window_width x $window_height at ($window_x, $window_y)"
    sleep 0.02
  done
}

# Moves the mouse over screen pixel (x, y).
point_at() {
  xdotool mousemove $((area_x + $1 * scale + scale / 2)) $((area_y + $2 * scale + scale / 2))
}

# The pointer's arrow, 10 x 16 pixels from its tip, painted black, so that a screenshot that
# shows it can be compared with a picture that does not: mask_at X Y, or nothing.
mask=()
mask_at() {
  mask=()
  (($# == 2)) && mask_rect "$1" "$2" $(($1 + 9)) $(($2 + 15))
}

# Adds a rectangle of screen pixels (x1 y1 x2 y2, both corners included) to the mask, for
# what changes by itself, such as a blinking cursor.
mask_rect() {
  mask+=(-fill black -draw "rectangle $1,$2 $3,$4")
}

# The display, read once: whole as shot.miff, and the window's screen from it as 640 x 480
# raw RGB, one display pixel of each scaled pixel, with the mask applied.
capture_screen() {
  convert x:root -write "$work/shot.miff" \
    -crop "$((640 * scale))x$((480 * scale))+${area_x}+${area_y}" +repage -sample 640x480 \
    "${mask[@]}" -depth 8 "rgb:$work/shot.rgb"
}

# The last capture of the display, for the diagnosis, as viewer_window_shot.png in the working
# directory.
keep_last_capture() {
  convert "$work/shot.miff" viewer_window_shot.png 2>/dev/null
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

# The palette is flowing: the white of the set around plane point 0 takes other colours.
cycling() { ! pixels_are 480 230 "255 255 255" && ! pixels_are 480 230 "0 0 0"; }

# Captures the screen until the check (a command) succeeds, for up to a minute; the last
# capture is kept for the diagnosis as viewer_window_shot.png in the working directory.
wait_for_screen() {
  local deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    capture_screen && "$@" && return 0
    sleep 0.1
  done
  keep_last_capture
  return 1
}

# Replay steps for make_expected: a click on (x, y), a drag from (x1, y1) to (x2, y2), each
# followed by a few polls with nothing new; and the first picture, rendered, with its colour
# cycling stopped by a click in the corner.
replay_click() { printf 'move %d %d\npress left\nrelease\nidle 10\n' "$1" "$2"; }
replay_drag() { printf 'move %d %d\npress left\nmove %d %d\nrelease\nidle 10\n' "$@"; }
# The same drag with a snap while the button is held, drag.png, and one of the menu its release
# opens, menu.png.
replay_drag_snapped() {
  printf 'move %d %d\npress left\nmove %d %d\nidle 10\nsnap drag.png\nrelease\nidle 10\n' "$@"
  echo "snap menu.png"
}
replay_first_picture() {
  echo "idle 100000"
  replay_click 639 479
}

# Runs the replay tool on a script (standard input) in the directory of expected pictures,
# where its snap steps write them.
make_expected() {
  mkdir -p "$work/expected"
  (cd "$work/expected" && "$replay" - >/dev/null)
  local status=$?
  # The steps run out after the last snap, which the tool reports with status 3.
  ((status == 0 || status == 3)) || fail "the replay tool failed with status $status"
}

# The expected picture NAME with the mask, as raw RGB in the file expected_rgb. It is made once
# for each mask and each content of the picture (the replay of a recording so far writes its
# picture anew), not at every capture that waits for it.
declare -A expected_rgbs=()
masked_expected() {
  local key
  key="$1 $(cksum <"$work/expected/$1.png") ${mask[*]}" || return 1
  expected_rgb=${expected_rgbs[$key]:-}
  [ -n "$expected_rgb" ] && return 0
  expected_rgb=$work/expected/$1.${#expected_rgbs[@]}.rgb
  convert "$work/expected/$1.png" "${mask[@]}" -depth 8 "rgb:$expected_rgb" || return 1
  expected_rgbs[$key]=$expected_rgb
}

# Whether the last capture equals the expected picture NAME (a snap), with the same mask.
shows() {
  masked_expected "$1" && cmp -s "$work/shot.rgb" "$expected_rgb"
}

# Waits until the window shows the expected picture NAME, with the pointer masked at X Y if
# given.
expect_screen() {
  local name=$1
  shift
  mask_at "$@"
  wait_for_screen shows "$name" ||
    fail "the window does not show the picture \"$name\" (last screenshot: viewer_window_shot.png)"
  mask_at
}

# A click of the left button on screen pixel (x, y).
click_at() {
  point_at "$1" "$2"
  xdotool click 1
}

# A left-button drag from screen pixel (x1, y1) to (x2, y2).
drag_from_to() {
  point_at "$1" "$2"
  xdotool mousedown 1
  point_at "$3" "$4"
  xdotool mouseup 1
}

# The drag of replay_drag_snapped in the window: its outline shown as drag.png while the button
# is held, and the menu its release opens as menu.png.
expect_snapped_drag() {
  point_at "$1" "$2"
  xdotool mousedown 1
  point_at "$3" "$4"
  expect_screen drag "$3" "$4"
  xdotool mouseup 1
  expect_screen menu "$3" "$4"
}

# Waits until the window shows the drawing-properties dialog as the expected picture NAME,
# with the pointer masked at X Y. The value boxes, where the text cursor blinks, are left out.
expect_dialog() {
  mask_at "$2" "$3"
  mask_rect 306 148 462 324
  wait_for_screen shows "$1" ||
    fail "the window does not show the dialog \"$1\" (last screenshot: viewer_window_shot.png)"
  mask_at
}

# Closes the window the way a window manager does: the WM_DELETE_WINDOW message.
close_window() {
  python3 - "$1" <<'PYTHON'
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
PYTHON
}
