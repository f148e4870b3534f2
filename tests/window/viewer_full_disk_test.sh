#!/usr/bin/env bash
# --record onto a disk that fills up during the session, a tmpfs of 64 KiB of its own with a
# few kilobytes free, and onto one with no room at all: the message names the file and the
# cause at once on standard error and stays in the window's title past the window's own
# notices; the program goes on, and ends with status 4. The file ends on a whole line and the
# replay tool replays it. Skipped where a tmpfs cannot be mounted.
# Usage: viewer_full_disk_test.sh VIEWER REPLAY_TOOL
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=window_session.sh
source "$(dirname "$0")/window_session.sh"
window_test viewer replay -- "$@"
require_tools Xvfb xdotool xwininfo import convert

disk=$work/disk
mkdir "$disk"
if ! mount -t tmpfs -o size=64k tmpfs "$disk" 2>"$work/mount.log"; then
  echo "SKIP: cannot mount a tmpfs: $(cat "$work/mount.log")"
  exit "$skip_status"
fi
trap 'end_session; umount "$disk"; rm -rf "$work"' EXIT

# Fills the disk but for the kilobytes given.
leave_free() {
  rm -f "$disk"/*
  dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null
  truncate -s "-$1K" "$disk/filler"
  [ "$(df --output=avail -k "$disk" | tail -n 1 | xargs)" -eq "$1" ] ||
    fail "the disk has $(df --output=avail -k "$disk" | tail -n 1) KiB free, not $1"
}

# Waits until the window's title is the text.
expect_title() {
  timeout 20 sh -c "until [ \"\$(xdotool getwindowname $window)\" = \"\$1\" ]; do sleep 0.1; done" \
    _ "$1" || fail "the title is \"$(xdotool getwindowname "$window")\", expected \"$1\""
}

# Standard error is the one message, told once.
expect_message() {
  [ "$(cat "$work/stderr")" = "mandelbrot: $1" ] || fail "standard error: $(cat "$work/stderr")"
}

# The recording left on the disk: whole lines only, and the replay tool runs it to its end
# (status 3: the steps run out before the program ends) instead of refusing it.
expect_replayable() {
  [ ! -s "$1" ] || [ "$(tail -c 1 "$1" | od -An -tx1 | xargs)" = 0a ] ||
    fail "$1 ends inside a line: $(tail -c 40 "$1")"
  "$replay" "$1" >/dev/null 2>"$work/replay.stderr"
  local status=$?
  [ "$status" -eq 3 ] || fail "the replay of $1: status $status: $(cat "$work/replay.stderr")"
}

start_display 1600x1200

# --- 4 KiB free: the mouse moves over the first picture until the recording fills the disk.
leave_free 4
recording=$disk/session.replay
message="cannot write the recording $recording: No space left on device"
start_viewer --record "$recording"
point_at 639 479
wait_for_screen cycling || fail "no colour cycling (last screenshot: viewer_window_shot.png)"
xdotool click 1
deadline=$((SECONDS + 60))
for ((i = 0; SECONDS < deadline; i++)); do
  point_at $((100 + i % 400)) $((100 + i % 300))
  ((i % 20 == 0)) && grep -q . "$work/stderr" && break
done
grep -q . "$work/stderr" || fail "no message after a minute of moves; the recording has $(wc -c <"$recording") bytes"
expect_title "$title - $message"
expect_message "$message"
# The window's own notice comes and goes after it, and the message stays.
xdotool key F10
expect_title "$title - $message - period pace"
expect_title "$title - $message"
xdotool key Escape
expect_exit 4 "Esc after the disk filled"
expect_message "$message"
(($(wc -c <"$recording") > 3000)) || fail "the recording kept only $(wc -c <"$recording") bytes"
expect_replayable "$recording"

# --- No room at all: not even the header fits; told as the window opens, and the file is empty.
leave_free 0
start_viewer --record "$recording"
expect_title "$title - $message"
close_window "$window" || fail "cannot send WM_DELETE_WINDOW"
expect_exit 4 "closing the window on a full disk"
expect_message "$message"
[ ! -s "$recording" ] || fail "the recording on a full disk holds: $(cat "$recording")"
expect_replayable "$recording"

echo "PASS"
