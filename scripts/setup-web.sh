#!/usr/bin/env bash
# Builds the web edition into build-web/ (or the given directory): installs what is missing,
# configures through Emscripten's emcmake and builds, with the web tests unless the build
# profiles hold nocheck. The host tools of the build (the font compiler) are built inside it
# with the host's compiler. Each library's files are compiled as one (a unity build), which
# takes a third off the build.
# Usage: scripts/setup-web.sh [--build-profiles=nocheck] [BUILD_DIR] [extra cmake arguments]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
profiles=pkg.mandelbrot.web
if [[ ${1:-} == --build-profiles=* ]]; then
  profiles+=,${1#--build-profiles=}
  shift
fi
build=${1:-$root/build-web}
shift || true

# shellcheck source-path=SCRIPTDIR source=install_missing.sh
source "$root/scripts/install_missing.sh"
install_build_depends "$profiles"

testing=ON
[[ ,$profiles, != *,nocheck,* ]] || testing=OFF
# What the page's tests in Firefox drive it with, in the build tree.
[ $testing = OFF ] || install_node_packages "$root/tests/web" "$build/npm"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=$testing \
  -DCMAKE_UNITY_BUILD=ON "$@"
cmake --build "$build" -j "$(nproc)"
