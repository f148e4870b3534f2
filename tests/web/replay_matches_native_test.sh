#!/usr/bin/env bash
# The replay tool of the web build against the desktop build's, on a table of scripts: the
# same exit status, byte for byte the same standard output (the `state` lines) and error
# output, and pixel for pixel the same snaps.
# Usage: replay_matches_native_test.sh WEB_REPLAY NATIVE_REPLAY (exit 77 without the latter)
set -euo pipefail
shopt -s nullglob
native=${2:-}
[ -x "$native" ] || { echo "no desktop build's replay tool given: skipped"; exit 77; }
web=$(realpath "$1")
native=$(realpath "$native")
here=$(cd "$(dirname "$0")" && pwd)
work=${KEEP_WORK:-$(mktemp -d)}
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT

click() { printf 'move %d %d\npress left\nrelease\nidle 10\n' "$1" "$2"; }
drag() { printf 'move %d %d\npress left\nmove %d %d\nrelease\nidle 10\n' "$@"; }
first_picture() { echo "idle 100000"; click 639 479; }
# A drag over the picture, "PIESIMO SAVYBES", then the dialog's steps given.
open_dialog() { first_picture; drag "$@"; click 300 188; }
# The iteration limit's field emptied and typed anew.
type_limit() { click 380 172; printf 'key Backspace\n%.0s' 1 2 3 4 5 6 7 8 9 10; echo "type $1"; }
execute() { click 200 372; echo "snap dialog-closed.png"; echo "idle 100000"; }

# A zoom in the draw mode whose button is at x.
zoom_in_mode() {
  open_dialog 100 50 400 300
  click "$1" 348
  execute
  echo state
  echo "snap zoomed.png"
  click 639 479
  drag 250 150 330 210
  click 300 188
  click "$1" 348
  execute
  echo state
  echo "snap twice.png"
}

script() {
  case $1 in
    first-picture) first_picture; echo state; echo "snap picture.png"; echo "key Esc" ;;
    zoom-pset) zoom_in_mode 187 ;;
    zoom-xor) zoom_in_mode 270 ;;
    zoom-and) zoom_in_mode 353 ;;
    zoom-or) zoom_in_mode 437 ;;
    # A typed limit above 400: the warning, answered "n" (render anyway), then "t" (change it).
    limit-warning-render)
      open_dialog 120 80 360 260
      type_limit 1000
      click 200 372
      echo "snap warning.png"
      echo state
      echo "key n"
      echo "idle 100000"
      echo state
      echo "snap rendered.png" ;;
    limit-warning-change)
      open_dialog 120 80 360 260
      type_limit 32767
      click 200 372
      echo "key t"
      echo "idle 1000"
      echo state
      echo "snap changed.png" ;;
    # A render stopped by a key, the menu's About box, and the render resumed where it stopped;
    # above 400 iterations the warning comes first at every pass.
    interrupted-render)
      echo "idle 1500"
      echo "key x"
      echo state
      echo "snap stopped.png"
      click 639 479
      drag 100 100 300 200
      click 296 156
      echo "snap about.png"
      echo "key Space"
      echo "idle 100000"
      echo state
      echo "snap resumed.png" ;;
    interrupted-deep-zoom)
      open_dialog 300 200 310 208
      type_limit 5000
      click 200 372
      echo "key n"
      echo "idle 4000"
      echo "key x"
      echo state
      echo "snap stopped.png"
      click 639 479
      drag 100 100 300 200
      click 296 156
      echo "key Space"
      echo "snap warning-again.png"
      echo "key n"
      echo "idle 100000"
      echo state
      echo "snap resumed.png" ;;
    break-key) echo "idle 800"; echo break; echo "key Space"; echo state ;;
    refused) echo "idle 10"; echo "jump 3 4" ;;
    unwritable-snap) echo "idle 10"; echo "snap no-such-directory/picture.png" ;;
  esac
}

cases=(first-picture zoom-pset zoom-xor zoom-and zoom-or limit-warning-render
       limit-warning-change interrupted-render interrupted-deep-zoom break-key refused
       unwritable-snap)

failed=0
for name in "${cases[@]}"; do
  for build in web native; do
    dir=$work/$name/$build
    mkdir -p "$dir"
    script "$name" >"$work/$name/script"
    tool=$web
    [ "$build" = native ] && tool=$native
    status=0
    (cd "$dir" && "$tool" ../script --out end.png >stdout 2>stderr) || status=$?
    echo "$status" >"$dir/status"
    (cd "$dir" && shopt -s nullglob && pictures=(*.png) &&
      if ((${#pictures[@]})); then python3 "$here/png_pixels.py" "${pictures[@]}"; fi) >"$dir/pictures"
  done
  same=1
  for part in status stdout stderr pictures; do
    if ! cmp -s "$work/$name/web/$part" "$work/$name/native/$part"; then
      echo "FAIL $name: the $part differs (web, then desktop):"
      diff "$work/$name/web/$part" "$work/$name/native/$part" | head -20 || true
      same=0
      failed=1
    fi
  done
  if ((same)); then
    echo "ok $name: status $(cat "$work/$name/web/status"), $(wc -l <"$work/$name/web/stdout")" \
      "state lines, $(wc -l <"$work/$name/web/pictures") pictures"
  fi
done
exit "$failed"
