#!/usr/bin/env bash
# F12 in a real window: the screen as shown goes into the user's pictures folder as an indexed
# PNG named after the moment, never replacing a file, and the title names it by its whole path
# for a few seconds; a folder that cannot be written gives the message in the title and on
# standard error, and the program goes on. The user's folders are the test's own (HOME,
# XDG_CONFIG_HOME with its user-dirs.dirs, XDG_PICTURES_DIR).
# Usage: viewer_screenshot_test.sh VIEWER REPLAY_TOOL
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=window_session.sh
source "$(dirname "$0")/window_session.sh"
window_test viewer replay -- "$@"
require_tools Xvfb xdotool xwininfo import convert xdg-user-dir

make_expected <<STEPS
$(replay_first_picture)
snap default.png
STEPS

# The PNG files in the folder, one a line, in the order of their names.
pictures_in() { find "$1" -maxdepth 1 -name 'mandelbrot-*.png' -printf '%f\n' | sort; }
count_in() { pictures_in "$1" | wc -l; }

# Waits until the window's title is the text.
expect_title() {
  timeout 20 sh -c "until [ \"\$(xdotool getwindowname $window)\" = '$1' ]; do sleep 0.1; done" ||
    fail "the title is \"$(xdotool getwindowname "$window")\", expected \"$1\""
}

# The first picture with its colour cycling stopped, the pointer in the corner.
show_first_picture() {
  point_at 639 479
  wait_for_screen cycling || fail "no colour cycling after the render"
  xdotool click 1
  expect_screen default 639 479
}

start_display 1600x1200
home=$work/home
mkdir -p "$home/.config" "$home/Nuotraukos"
# shellcheck disable=SC2016  # $HOME is for xdg-user-dir to expand
echo 'XDG_PICTURES_DIR="$HOME/Nuotraukos"' >"$home/.config/user-dirs.dirs"

# --- Into the folder the user's user-dirs.dirs names.
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_PICTURES_DIR="" start_viewer
show_first_picture
xdotool key F12
timeout 20 sh -c "until [ \$(find '$home/Nuotraukos' -name 'mandelbrot-*.png' | wc -l) -eq 1 ]; do
  sleep 0.1; done" || fail "F12 wrote no file into the pictures folder"
name=$(pictures_in "$home/Nuotraukos")
[[ $name =~ ^mandelbrot-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "the file is named \"$name\""
file=$home/Nuotraukos/$name
# 8 bits a pixel, colour type 3: indexed.
[ "$(od -An -tu1 -j24 -N2 "$file" | xargs)" = "8 3" ] || fail "$name is not an 8-bit indexed PNG"
cmp -s <(convert "$file" -depth 8 rgb:-) <(convert "$work/expected/default.png" -depth 8 rgb:-) ||
  fail "$name is not the picture shown"
expect_title "$title - $file"
expect_title "$title"

# --- Twice more: new names, the first file as it was.
cp "$file" "$work/first.png"
xdotool key F12 F12
timeout 20 sh -c "until [ \$(find '$home/Nuotraukos' -name 'mandelbrot-*.png' | wc -l) -eq 3 ]; do
  sleep 0.1; done" || fail "two more presses of F12 did not give two more files: $(pictures_in "$home/Nuotraukos")"
cmp -s "$file" "$work/first.png" || fail "$name was replaced"
[ -s "$work/stderr" ] && fail "standard error: $(cat "$work/stderr")"
xdotool key Escape
expect_exit 0 "Esc after F12"

# --- Without user-dirs.dirs, into XDG_PICTURES_DIR.
mkdir -p "$work/elsewhere/.config" "$work/pictures"
HOME=$work/elsewhere XDG_CONFIG_HOME=$work/elsewhere/.config XDG_PICTURES_DIR=$work/pictures \
  start_viewer
show_first_picture
xdotool key F12
timeout 20 sh -c "until [ \$(find '$work/pictures' -name 'mandelbrot-*.png' | wc -l) -eq 1 ]; do
  sleep 0.1; done" || fail "F12 wrote no file into XDG_PICTURES_DIR"
xdotool key Escape
expect_exit 0 "Esc after F12 into XDG_PICTURES_DIR"

# --- A folder no one may write in, not even root: the message, and the program goes on.
XDG_CONFIG_HOME=$work/elsewhere/.config XDG_PICTURES_DIR=/sys start_viewer
show_first_picture
xdotool key F12
timeout 20 sh -c "until grep -q '^mandelbrot: cannot write /sys/mandelbrot-' '$work/stderr'; do
  sleep 0.1; done" || fail "no message on standard error: $(cat "$work/stderr")"
[ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "standard error: $(cat "$work/stderr")"
message=$(sed 's/^mandelbrot: //' "$work/stderr")
expect_title "$title - $message"
xdotool click 1
expect_screen default 639 479
xdotool key Escape
expect_exit 0 "Esc after F12 into a folder that cannot be written"
echo "PASS"
