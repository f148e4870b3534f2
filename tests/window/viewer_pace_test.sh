#!/usr/bin/env bash
# The period pace in a real window: the first picture is still being drawn after two seconds,
# a key interrupts it at once, and after the About box the render resumes; F12 and F10 (which
# switches it to the full pace) reach the window and not the program, so the render is not
# interrupted again and ends with the same pixels as the replay of the same steps.
# Usage: viewer_pace_test.sh VIEWER REPLAY_TOOL
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=window_session.sh
source "$(dirname "$0")/window_session.sh"
window_test viewer replay -- "$@"
require_tools Xvfb xdotool xwininfo import convert

# The same steps headless: a key stops the render early, a click the colour cycling; a drag
# opens the menu, its first item the About box, a key closes it; the render resumes and ends,
# and a click stops the cycling again. The scripted time is polls, so the key comes at a poll
# of its own choosing: the picture the About box covers differs, not the box nor the end.
make_expected <<STEPS
idle 300
key k
idle 10
$(replay_click 639 479)
$(replay_drag 100 100 300 200)
snap menu.png
$(replay_click 296 156)
snap about.png
key Space
$(replay_first_picture)
snap resumed.png
STEPS

# Whether the last capture shows the expected picture NAME in the rectangle WxH+X+Y, which
# a pop-up covers whole.
shows_within() {
  convert -size 640x480 -depth 8 "rgb:$work/shot.rgb" -crop "$2" +repage -depth 8 \
    "rgb:$work/shot-part.rgb" &&
    convert "$work/expected/$1.png" "${mask[@]}" -crop "$2" +repage -depth 8 \
      "rgb:$work/expected-part.rgb" &&
    cmp -s "$work/shot-part.rgb" "$work/expected-part.rgb"
}
expect_within() {
  mask_at "$3" "$4"
  wait_for_screen shows_within "$1" "$2" ||
    fail "the window does not show the \"$1\" part $2 (last screenshot: viewer_window_shot.png)"
  mask_at
}

# The first block's colour, blue, at (60, 60), and the set around plane point 0, white once
# drawn, at (480, 230), in a block of the third row.
drawn_first_block() { pixels_are 60 60 "0 0 170"; }
set_not_drawn() { pixels_are 480 230 "0 0 0"; }
cycling_before_the_set() { ! pixels_are 60 60 "0 0 170" && set_not_drawn; }

start_display 1600x1200
# F12's file goes into a home folder of the test's own.
mkdir -p "$work/home"
HOME=$work/home XDG_CONFIG_HOME=$work/home XDG_PICTURES_DIR="" start_viewer --pace=period
point_at 639 479

# --- Two seconds into the render at the period pace the picture is far from done.
wait_for_screen drawn_first_block || fail "the render does not start"
sleep 2
capture_screen && set_not_drawn ||
  fail "the first picture is drawn within two seconds (last screenshot: viewer_window_shot.png)"

# --- A key interrupts it: the colours flow over the unfinished picture.
xdotool key space
wait_for_screen cycling_before_the_set ||
  fail "the key did not interrupt the render (last screenshot: viewer_window_shot.png)"
xdotool click 1
wait_for_screen drawn_first_block || fail "the colour cycling did not stop"

# --- The About box; closing it resumes the render, still at the period pace.
drag_from_to 100 100 300 200
expect_within menu 145x89+224+144 300 200
click_at 296 156
expect_within about 337x138+144+132 296 156
point_at 639 479
xdotool key space
about_closed() { ! shows_within about 337x138+144+132; }
wait_for_screen about_closed ||
  fail "the About box did not close (last screenshot: viewer_window_shot.png)"
capture_screen && set_not_drawn || fail "the resumed render is not at the period pace"

# --- F12 and F10 are not keys of the program: the render goes on, at the full pace, and ends.
xdotool key F12
timeout 20 sh -c "until ls '$work/home/'mandelbrot-*.png >/dev/null 2>&1; do sleep 0.1; done" ||
  fail "F12 wrote no file into the home folder"
xdotool key F10
wait_for_screen cycling ||
  fail "no colour cycling after the resumed render (last screenshot: viewer_window_shot.png)"
xdotool click 1
expect_screen resumed 639 479
xdotool key Escape
expect_exit 0 "Esc"
echo "PASS"
