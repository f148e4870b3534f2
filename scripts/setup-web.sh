#!/usr/bin/env bash
# Builds the web edition into build-web/ (or the given directory): installs what is missing,
# configures through Emscripten's emcmake and builds. The host tools of the build (the font
# compiler) are built inside it with the host's compiler.
# Usage: scripts/setup-web.sh [BUILD_DIR] [extra cmake arguments]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-web}
shift || true

packages=(
  emscripten nodejs                         # the compiler, node for its tools and ours
  cmake ninja-build g++ zlib1g-dev          # the build, and its host tools
  console-setup-linux                       # the 8 x 8 console font compiled into the program
  googletest                                # the engine's tests, built from source for the web
  chromium chromium-driver python3-selenium # the page's tests in a headless browser,
  imagemagick                               # which read its screenshots
)
# shellcheck source=install_missing.sh
source "$root/scripts/install_missing.sh"
install_missing "${packages[@]}"

# Emscripten runs its JavaScript compiler under whatever node is first on the path; one that is
# not Debian's own finds Debian's JavaScript modules only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" -j "$(nproc)"
