#!/usr/bin/env bash
# The viewer's window carries its own icon, pixel for pixel the 64 x 64 icon the desktop
# installs, so that a task bar shows it also where no desktop entry names the window.
# Usage: viewer_icon_test.sh VIEWER ICON.png
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=window_session.sh
source "$(dirname "$0")/window_session.sh"
window_test viewer icon -- "$@"
require_tools Xvfb xdotool xwininfo xprop convert python3

start_display
start_viewer

# _NET_WM_ICON: the width, the height, then one 0xAARRGGBB word per pixel, row by row.
xprop -id "$window" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON >"$work/property" ||
  fail "cannot read the window's icon"
# shellcheck disable=SC2154  # window_test sets icon
convert "$icon" -depth 8 rgba:"$work/icon.rgba" || fail "cannot read $icon"
python3 - "$work/property" "$work/icon.rgba" <<'PYTHON' || fail "the window's icon is not $icon"
import sys
text = open(sys.argv[1]).read()
if "=" not in text:
    sys.exit("the window has no icon: " + text.strip())
words = [int(w) for w in text.split("=", 1)[1].split(",")]
rgba = open(sys.argv[2], "rb").read()
expected = [64, 64] + [rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]
                       for i in range(0, len(rgba), 4)]
if words != expected:
    sys.exit("the icon differs: %d words, the first %s" % (len(words), words[:6]))
PYTHON

echo "PASS"
