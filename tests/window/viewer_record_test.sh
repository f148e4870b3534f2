#!/usr/bin/env bash
# Sessions recorded in a real window, on a virtual X display of its own, and replayed headless:
# the replay of a recording shows the window's screen (the pointer masked) and ends with its
# exit status, for a session ended by Esc, by closing the window, by Ctrl+Break, and by a
# killed process. A recording played in the window ends on its replay's screen, a moving mouse
# leaves it playing, a key takes over, and the recording of the whole replays exactly; its
# link plays to the same screen. Bad
# files are refused by the replay tool and the player alike, and --record never writes over
# a file.
# Usage: viewer_record_test.sh VIEWER REPLAY_TOOL
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=window_session.sh
source "$(dirname "$0")/window_session.sh"
window_test viewer replay -- "$@"
require_tools Xvfb xdotool xwininfo import convert python3

# Runs a command with no display at all, so that a run that got as far as the window fails.
without_display() { env -u DISPLAY -u WAYLAND_DISPLAY "$@"; }

# Whether the command ends with the status and a message matching the pattern on stderr.
refuses() {
  local expected=$1 pattern=$2 status
  shift 2
  "$@" >/dev/null 2>"$work/refusal"
  status=$?
  [ "$status" -eq "$expected" ] || fail "$*: exit status $status, expected $expected: $(cat "$work/refusal")"
  grep -q -- "$pattern" "$work/refusal" || fail "$*: message $(cat "$work/refusal"), expected $pattern"
}

# --- Bad files: refused with the line and status 2 by the replay tool and the player: a line
# before the first step before any window, a line further down when the run comes to it.
recording_head='# mandelbrot 1.1, a session recorded 2026-12-24 03:00:00 +0000
timing exact
idle 120
at 0.5
move 100 100'
printf '%s\nidle 3\nat 0.6\nmo' "$recording_head" >"$work/cut.replay"
printf '%s\n' "$recording_head" | sed 's/timing exact/timing exakt/' >"$work/header.replay"
printf '%s\nidle 3\nzoom 2\n' "$recording_head" >"$work/unknown.replay"
for bad in "cut:line 8: unknown step \"mo\"" "header:line 2: unknown timing \"exakt\" (exact)" \
  "unknown:line 7: unknown step \"zoom\""; do
  file="$work/${bad%%:*}.replay" message=${bad#*:}
  refuses 2 "^$file: $message\$" "$replay" "$file"
done
refuses 2 "^mandelbrot: $work/header.replay: line 2: unknown timing \"exakt\" (exact)\$" \
  without_display "$viewer" --play "$work/header.replay"

# --record: a file that cannot be created, and one that exists, refused with status 4 before
# any window; the existing file keeps its contents.
refuses 4 "cannot create $work/missing/session.replay: No such file or directory" \
  without_display "$viewer" --record "$work/missing/session.replay"
echo "a file of its own" >"$work/exists.replay"
refuses 4 "$work/exists.replay exists already; a recording never writes over a file" \
  without_display "$viewer" --record "$work/exists.replay"
[ "$(cat "$work/exists.replay")" = "a file of its own" ] || fail "--record changed an existing file"

start_display 1600x1200

# The player reads the recording as it plays it: in the window, the playback ends where it
# comes to the bad line.
for bad in "cut:line 8: unknown step \"mo\"" "unknown:line 7: unknown step \"zoom\""; do
  file="$work/${bad%%:*}.replay" message=${bad#*:}
  refuses 2 "^mandelbrot: $file: $message\$" timeout -k 1 30 "$viewer" --play "$file"
done

# Replays a recording (as it is on file now, if the session still runs) and makes its last
# screen the expected picture NAME; prints the replay's exit status.
replay_into() {
  local recording=$1 name=$2 status
  mkdir -p "$work/expected"
  "$replay" "$recording" --out "$work/expected/$name.png" >/dev/null 2>"$work/replay.stderr"
  status=$?
  echo "$status"
}

# The state line of the program where the recording so far leaves it.
recorded_state() {
  { cat "$1"; echo state; } | "$replay" - 2>/dev/null
  return 0
}

# The frame of a pop-up, and inside it what tells the About box from the warning.
about_box_shown() { pixels_are 144 132 "255 255 255" 145 133 "170 170 170" 480 269 "85 85 85"; }
warning_shown() {
  pixels_are 144 132 "255 255 255" 145 133 "170 170 170" 480 389 "85 85 85" &&
    ! pixels_are 306 150 "255 255 255"
}

# Waits until the window shows what the replay of the recording so far shows, the pointer
# masked at X Y, and the check (a command) if one is given holds: the recording keeps up with
# the session whenever the program waits.
expect_recorded_screen() {
  local recording=$1 deadline=$((SECONDS + 60))
  mask_at "$2" "$3"
  shift 3
  while ((SECONDS < deadline)); do
    replay_into "$recording" recorded >/dev/null
    capture_screen && "${@:-true}" && shows recorded && {
      mask_at
      return 0
    }
    sleep 0.2
  done
  keep_last_capture
  fail "the window does not show the replay of $recording (last screenshot: viewer_window_shot.png)"
}

# Replays the finished recording: its exit status, and its last screen is the window's last
# capture, where the pointer was masked at X Y.
expect_replayed() {
  local recording=$1 expected_status=$2 status
  status=$(replay_into "$recording" replayed)
  [ "$status" -eq "$expected_status" ] ||
    fail "replay of $recording: status $status, expected $expected_status: $(cat "$work/replay.stderr")"
  mask_at "$3" "$4"
  shows replayed || fail "the replay of $recording ends on another screen than the window's"
  mask_at
}

# The colours flow after a render; a click in the corner stops them.
stop_colours() {
  point_at 639 479
  wait_for_screen cycling || fail "no colour cycling (last screenshot: viewer_window_shot.png)"
  xdotool click 1
}

# A drag from (100, 50) to (400, 300), which opens the menu.
drag_to_menu() {
  drag_from_to 100 50 400 300
}

# --- A session ended by Esc: the About box; the dialog in XOR with a limit of 30000 typed and
# its cursor blinking, "Vykdyk", "N" at the warning, the render interrupted by a click right
# after it; the About box again, "N" again and the render resumed to its end; Esc Esc. Each
# state is waited for as the replay tool shows the same steps.
make_expected <<STEPS
$(replay_first_picture)
$(replay_drag 100 50 400 300)
$(replay_click 296 156)
snap about.png
key Space
$(replay_click 639 479)
$(replay_drag 100 50 400 300)
$(replay_click 300 188)
snap dialog.png
$(replay_click 270 348)
$(replay_click 400 172)
key Backspace
key Backspace
type 30000
snap typed.png
$(replay_click 200 372)
snap warning.png
STEPS
session="$work/session.replay"
start_viewer --record "$session"
stop_colours
drag_to_menu
click_at 296 156
expect_screen about 296 156
xdotool key space
stop_colours
drag_to_menu
click_at 300 188
expect_dialog dialog 300 188
click_at 270 348
click_at 400 172
xdotool key BackSpace BackSpace 3 0 0 0 0
expect_dialog typed 400 172
click_at 200 372
expect_screen warning 200 372
# The click comes a few polls after the key, with the render under way: at this machine's
# pace a render takes milliseconds, so where it stops is seen in the recording.
point_at 5 5
xdotool key --delay 0 n click 1
stop_colours
expect_recorded_screen "$session" 639 479
recorded_state "$session" | grep -q '"abortFlag":1,' ||
  fail "the render in XOR was not interrupted"
drag_to_menu
click_at 296 156
expect_recorded_screen "$session" 296 156 about_box_shown
xdotool key space
expect_recorded_screen "$session" 296 156 warning_shown
xdotool key n
point_at 639 479
wait_for_screen cycling || fail "no colour cycling after the resumed render"
xdotool key Escape
expect_recorded_screen "$session" 639 479
recorded_state "$session" | grep -q '"abortFlag":0,.*"cursorX":0,"cursorY":470,' ||
  fail "the render in XOR was not resumed to its end"
xdotool key Escape
expect_exit 0 "Esc Esc"
expect_replayed "$session" 0 639 479
grep -q '^clock ' "$session" || fail "no clock in the recording of a blinking cursor"
cp "$session" "$work/esc.replay"

# --- A session ended by closing the window, at the menu.
recording="$work/closed.replay"
start_viewer --record "$recording"
stop_colours
drag_to_menu
expect_recorded_screen "$recording" 400 300
close_window "$window" || fail "cannot send WM_DELETE_WINDOW"
expect_exit 0 "closing the window"
expect_replayed "$recording" 0 400 300

# --- A session ended by Ctrl+Break, at the closing prompt's key.
recording="$work/break.replay"
start_viewer --record "$recording"
stop_colours
xdotool key ctrl+Pause
timeout 20 sh -c "until grep -q 'Hit any key' '$work/stderr'; do sleep 0.1; done" ||
  fail "no break report; stderr: $(cat "$work/stderr")"
expect_recorded_screen "$recording" 639 479
# Keys typed before the prompt's pause is over are flushed, so keep typing until it ends.
for _ in $(seq 40); do
  kill -0 "$viewer_pid" 2>/dev/null || break
  xdotool key space
  sleep 0.5
done
expect_exit 130 "Ctrl+Break"
replay_into "$recording" replayed >"$work/status"
[ "$(cat "$work/status")" -eq 130 ] || fail "replay after Ctrl+Break: status $(cat "$work/status")"

# --- A killed process: the recording holds the session up to the program's wait.
recording="$work/killed.replay"
start_viewer --record "$recording"
stop_colours
drag_to_menu
click_at 296 156
expect_recorded_screen "$recording" 296 156
kill -KILL "$viewer_pid"
wait "$viewer_pid" 2>/dev/null
viewer_pid=""
expect_replayed "$recording" 3 296 156

# --- The player: the Esc session without its last Esc, played in the window while the mouse
# moves over it, ends on its replay's screen, the pointer where the recording left it; the
# program is then the user's, and Esc ends it. The recording of the whole is the played steps
# and then the live ones, and replays exactly.
last_esc=$(grep -n '^key Esc$' "$work/esc.replay" | tail -n 1 | cut -d: -f1)
head -n $((last_esc - 2)) "$work/esc.replay" >"$work/played.replay"
combined="$work/combined.replay"
start_viewer --play "$work/played.replay" --record "$combined"
point_at 50 400
point_at 60 410
mask_at 639 479
replay_into "$work/played.replay" played >/dev/null
wait_for_screen shows played || fail "the played recording does not end on its replay's screen"
point_at 70 420
xdotool key Escape
expect_exit 0 "Esc after the playback"
expect_replayed "$combined" 0 639 479
played_steps() { grep -v -e '^#' -e '^at ' "$1" | sed '$d'; }
played_steps "$work/played.replay" >"$work/played.steps"
head -n "$(wc -l <"$work/played.steps")" <(grep -v -e '^#' -e '^at ' "$combined") |
  cmp -s - "$work/played.steps" || fail "the moving mouse changed what was played"

# --- The link of the same recording plays in the window as the file does, to its replay's
# screen; then the program is the user's.
link=$("$replay" --link "$work/played.replay") || fail "no link of $work/played.replay"
start_viewer --play "$link"
mask_at 639 479
wait_for_screen shows played || fail "the link does not play to its recording's replay screen"
xdotool key Escape
expect_exit 0 "Esc after the link's playback"

# --- A key during the playback takes over at once: here the recording shows the About box and
# then waits an hour for its next step, the key that closes it. The user's key closes it
# instead, the rest of the recording is not played, and the program goes on where it stood
# until the window is closed.
about_shown=$(awk '/^move 296 156$/ {about = 1} about && /^release$/ {print NR + 1; exit}' \
  "$work/esc.replay")
head -n "$about_shown" "$work/esc.replay" >"$work/about.replay"
replay_into "$work/about.replay" about >/dev/null
printf 'at 3600\nkey Space\nidle 10\n' | cat "$work/about.replay" - >"$work/about-then-key.replay"
combined="$work/taken-over.replay"
start_viewer --play "$work/about-then-key.replay" --record "$combined"
mask_at 296 156
wait_for_screen shows about || fail "the played About box did not show"
xdotool key x
stop_colours
expect_recorded_screen "$combined" 639 479
close_window "$window" || fail "cannot send WM_DELETE_WINDOW"
expect_exit 0 "closing the window after taking over"
grep -q '^key x$' "$combined" || fail "the key that took over is not in the recording"
! grep -q '^key Space$' "$combined" || fail "the recording went on playing after the user's key"
expect_replayed "$combined" 0 639 479

echo "PASS"
