#!/usr/bin/env bash
# The fast engine on the bench's fixed views, natively and as WebAssembly under node, on this
# machine one after the other: builds both (build-bench, build-web) with optimisation, runs
# mandelbrot-bench in each and prints each view's best time in both and their ratio.
# With --single-thread it times the editions without threads instead, with SIMD and without
# (build-web/single-thread/), against the native engine on one core, every bench held to the
# same one core.
# Usage: scripts/bench-web.sh [--runs N] [--single-thread]   (default 10 runs per view)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=10
single=0
while (($#)); do
  case $1 in
    --runs) runs=${2:?usage: bench-web.sh [--runs N] [--single-thread]}; shift 2 ;;
    --single-thread) single=1; shift ;;
    *) echo "usage: bench-web.sh [--runs N] [--single-thread]" >&2; exit 2 ;;
  esac
done

"$root/scripts/setup.sh" --build-profiles=nocheck "$root/build-bench" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build-bench" --target mandelbrot-bench >/dev/null
"$root/scripts/setup-web.sh" "$root/build-web" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench=(--no-xaos --runs "$runs")
if ((single)); then
  web=$root/build-web/single-thread
  cmake --build "$web" --target mandelbrot-bench mandelbrot-bench-portable >/dev/null
  # The first core this script may run on, the one the native bench's --cores 1 takes.
  core=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')
  "$root/build-bench/mandelbrot-bench" "${bench[@]}" --cores 1 >"$work/native"
  taskset -c "$core" "$web/mandelbrot-bench" "${bench[@]}" >"$work/web"
  taskset -c "$core" "$web/no-simd/mandelbrot-bench" "${bench[@]}" >"$work/portable"
  editions=("$work/web" "$work/portable")
  names=(SIMD "no SIMD")
else
  cmake --build "$root/build-web" --target mandelbrot-bench >/dev/null
  "$root/build-bench/mandelbrot-bench" "${bench[@]}" >"$work/native"
  "$root/build-web/mandelbrot-bench" "${bench[@]}" >"$work/web"
  editions=("$work/web")
  names=(web)
fi
head -1 "$work/native"
for edition in "${editions[@]}"; do head -1 "$edition"; done
# The engine's time is the third column of each view's line in the first table (the tables
# after it have lines of the views too).
awk -v names="$(IFS=,; echo "${names[*]}")" '
  BEGIN { split(names, name, ",") }
  FNR == 1 { file++; table = 1 }
  /^$/ { table = 0 }
  table && /^[a-z]+-[0-9]+ / { time[file, $1] = $3 + 0; if (file == 1) views[++count] = $1 }
  END {
    printf "%-15s %10s", "view", "native"
    for (f = 2; f <= file; f++) printf " %10s %8s", name[f - 1], "/native"
    printf "\n"
    for (v = 1; v <= count; v++) {
      n = time[1, views[v]]
      printf "%-15s %8.1fms", views[v], n * 1000
      for (f = 2; f <= file; f++) printf " %8.1fms %7.2fx", time[f, views[v]] * 1000, time[f, views[v]] / n
      printf "\n"
    }
  }' "$work/native" "${editions[@]}"
