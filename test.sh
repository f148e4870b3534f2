#!/usr/bin/env bash
# Runs every test twice: in the release build, and in a second build under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), which also runs the fuzz targets for a bounded time; then
# the web edition's tests: under node, and the page in a headless browser.
# Everything the tests need is installed and built first.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" --build-profiles=pkg.mandelbrot.devtests "$root/build"
"$root/scripts/setup.sh" --build-profiles=pkg.mandelbrot.devtests "$root/build-sanitize" \
  -DCMAKE_CXX_COMPILER=clang++-14 -DMANDELBROT_SANITIZE=ON -DMANDELBROT_FUZZ=ON
"$root/scripts/setup-web.sh" "$root/build-web"
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$(nproc)"
ctest --test-dir "$root/build-web" --output-on-failure -j "$(nproc)"
