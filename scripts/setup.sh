#!/usr/bin/env bash
# Installs the Debian packages a desktop build needs (when they are missing), then configures
# and builds into the given directory: with the tests, unless the build profiles hold nocheck.
# Usage: scripts/setup.sh [--build-profiles=PROFILE,...] BUILD_DIR [extra cmake arguments]
#   --build-profiles=nocheck                  the programs alone (./run.sh)
#   (none)                                    and the tests the package's build runs
#   --build-profiles=pkg.mandelbrot.devtests  and every test of the tree (./test.sh)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
profiles=""
if [[ ${1:-} == --build-profiles=* ]]; then
  profiles=${1#--build-profiles=}
  shift
fi
build=${1:?usage: setup.sh [--build-profiles=PROFILE,...] BUILD_DIR [cmake arguments]}
shift

# shellcheck source-path=SCRIPTDIR source=install_missing.sh
source "$root/scripts/install_missing.sh"
install_build_depends "$profiles"

testing=ON
[[ ,$profiles, != *,nocheck,* ]] || testing=OFF
cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=$testing "$@"
cmake --build "$build" -j "$(nproc)"
