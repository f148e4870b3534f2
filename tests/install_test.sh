#!/usr/bin/env bash
# `cmake --install` into a staging directory (DESTDIR) puts the viewer, the replay tool, the
# desktop entry and the icons where a desktop finds them, and the installed replay tool runs
# on its own.
# Usage: install_test.sh CMAKE BUILD_DIR
set -uo pipefail

cmake=${1:?usage: install_test.sh CMAKE BUILD_DIR}
build=${2:?usage: install_test.sh CMAKE BUILD_DIR}
prefix=/opt/mandelbrot
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR=$stage "$cmake" --install "$build" --prefix "$prefix" >"$stage/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$stage/install.log")"
root=$stage$prefix

for program in mandelbrot mandelbrot-replay; do
  [ -x "$root/bin/$program" ] || fail "bin/$program is not installed as a program"
done

entry=$root/share/applications/mandelbrot.desktop
[ -f "$entry" ] || fail "no desktop entry in share/applications"
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(sed -n 1p "$entry")" = "[Desktop Entry]" ] || fail "the entry does not start with its group"
[ "$(value Type)" = Application ] || fail "Type: $(value Type)"
[ "$(value Name)" = "Mandelbroto funkcijos atvaizdavimas" ] || fail "Name: $(value Name)"
[ "$(value Exec)" = mandelbrot ] || fail "Exec: $(value Exec)"
[ "$(value Icon)" = mandelbrot ] || fail "Icon: $(value Icon)"
[ "$(value Terminal)" = false ] || fail "Terminal: $(value Terminal)"
for category in Graphics Education; do
  value Categories | tr ';' '\n' | grep -qx "$category" || fail "Categories lack $category"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
fi

# Each icon: a PNG file of its directory's size (the width and height words of its header).
for size in 64 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/mandelbrot.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(od -An -tx1 -N8 "$icon" | xargs)" = "89 50 4e 47 0d 0a 1a 0a" ] || fail "$icon is no PNG"
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{print ($1 * 2^24 + $2 * 2^16 + $3 * 256 + $4), ($5 * 2^24 + $6 * 2^16 + $7 * 256 + $8)}')
  ((width == size && height == size)) || fail "the ${size}x${size} icon is ${width}x${height}"
done

# The installed replay tool draws the first picture without the build tree.
(cd "$stage" && echo 'idle 100000' | "$root/bin/mandelbrot-replay" - --out picture.png >/dev/null)
[ -s "$stage/picture.png" ] || fail "the installed replay tool drew no picture"

echo "PASS"
