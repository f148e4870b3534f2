#!/usr/bin/env bash
# Installs the Debian packages the viewer and its tests need (when they are missing), then
# configures and builds into the given directory.
# Usage: scripts/setup.sh BUILD_DIR [extra cmake arguments]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: setup.sh BUILD_DIR [cmake arguments]}
shift

packages=(
  g++ cmake ninja-build pkg-config          # the build
  clang-14 libclang-rt-14-dev               # the sanitizer build and its fuzzers
  libsdl2-dev libx11-dev                    # the window
  libpng-dev zlib1g-dev                     # the PNG files, the font reader
  console-setup-linux                       # the 8 x 8 console font compiled into the program
  libgtest-dev googletest                   # the tests
  xvfb xdotool x11-apps x11-utils           # the tests of the real window: display, input,
  imagemagick python3 openbox               # screenshots, window close, a window manager
  desktop-file-utils appstream              # the checks of the desktop entry and the metainfo
  groff-base mandoc                         # the checks of the manual pages
  dpkg-dev debhelper fakeroot lintian       # the Debian package and its checks
  xdg-user-dirs                             # the pictures folder of the window's screenshots
  emscripten nodejs                         # the web edition: compiler, and node for its tools
)

# shellcheck source=install_missing.sh
source "$root/scripts/install_missing.sh"
install_missing "${packages[@]}"

cmake -S "$root" -B "$build" -G Ninja "$@"
cmake --build "$build" -j "$(nproc)"
