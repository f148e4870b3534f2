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
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Emscripten runs its JavaScript compiler under whatever node is first on the path; one that is
# not Debian's own finds Debian's JavaScript modules only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" -j "$(nproc)"
