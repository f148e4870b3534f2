#!/usr/bin/env bash
# Builds the web edition into build-web/ and runs its tests under node. Given the desktop
# build's directory, its replay tool is the one the web build's is held to.
# Usage: scripts/test-web.sh [DESKTOP_BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=()
[ -n "${1:-}" ] && native=(-DMANDELBROT_NATIVE_REPLAY="$(realpath "$1")/mandelbrot-replay")
"$root/scripts/setup-web.sh" "$root/build-web" -DBUILD_TESTING=ON "${native[@]}"
ctest --test-dir "$root/build-web" --output-on-failure -j "$(nproc)"
