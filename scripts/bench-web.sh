#!/usr/bin/env bash
# The fast engine on the bench's fixed views, natively and as WebAssembly under node, on this
# machine one after the other: builds both (build-bench, build-web) with optimisation, runs
# mandelbrot-bench in each and prints each view's best time in both and their ratio.
# Usage: scripts/bench-web.sh [--runs N]   (default 10 runs per view)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=10
[ "${1:-}" = --runs ] && runs=${2:?usage: bench-web.sh [--runs N]}

"$root/scripts/setup.sh" --build-profiles=nocheck "$root/build-bench" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build-bench" --target mandelbrot-bench >/dev/null
"$root/scripts/setup-web.sh" "$root/build-web" >/dev/null
cmake --build "$root/build-web" --target mandelbrot-bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/build-bench/mandelbrot-bench" --no-xaos --runs "$runs" >"$work/native"
"$root/build-web/mandelbrot-bench" --no-xaos --runs "$runs" >"$work/web"
head -1 "$work/native"
head -1 "$work/web"
# The engine's time is the third column of each view's line.
awk 'FNR == NR && /^[a-z]+-[0-9]+ / { native[$1] = $3; next }
     /^[a-z]+-[0-9]+ / {
       n = native[$1] + 0; w = $3 + 0
       if (!header++) printf "%-15s %10s %10s %8s\n", "view", "native", "web", "web/nat"
       printf "%-15s %8.1fms %8.1fms %7.2fx\n", $1, n * 1000, w * 1000, w / n
     }' "$work/native" "$work/web"
