#!/usr/bin/env bash
# Installs what the benchmark needs beyond the build (XaoS, the viewer we time ourselves
# against), builds mandelbrot-bench with optimisation and runs it. Arguments go to the bench.
# Usage: scripts/bench.sh [--runs N] [--engine=fast|reference] [--cores N] [--no-xaos]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}

if ! command -v xaos >/dev/null; then
  echo "Installing xaos"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends xaos
fi

"$root/scripts/setup.sh" --build-profiles=nocheck "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target mandelbrot-bench
"$build/mandelbrot-bench" "$@"
