#!/usr/bin/env bash
# Runs every test twice: in the release build, and in a second build under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), which also runs the fuzz targets for a bounded time; then
# the web edition's tests: under node, and the page in a headless browser.
# Everything the tests need is installed and built first. A tree that fails to build or to pass
# does not stop the others: each is built and tested, a line for each says how it went, and
# the status is 1 if any failed.
set -uo pipefail
root=$(cd "$(dirname "$0")" && pwd)

trees=(build build-sanitize build-web)
declare -A outcome built_in

# Minutes and seconds since the moment given, in SECONDS.
since() {
  local s=$((SECONDS - $1))
  echo "$((s / 60)) min $((s % 60)) s"
}

# Builds the tree with the command given; a tree that does not build is not tested.
build_tree() {
  local tree=$1 start=$SECONDS
  shift
  "$@" || outcome[$tree]="not built: ${1#"$root/"} failed after $(since "$start")"
  built_in[$tree]=$(since "$start")
}

# The tests that failed in the tree's last run, one line.
failed_tests() {
  cut -d: -f2- "$1/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | paste -sd' '
}

build_tree build "$root/scripts/setup.sh" --build-profiles=pkg.mandelbrot.devtests "$root/build"
build_tree build-sanitize "$root/scripts/setup.sh" --build-profiles=pkg.mandelbrot.devtests \
  "$root/build-sanitize" -DCMAKE_CXX_COMPILER=clang++-14 -DMANDELBROT_SANITIZE=ON \
  -DMANDELBROT_FUZZ=ON
build_tree build-web "$root/scripts/setup-web.sh" "$root/build-web"

for tree in "${trees[@]}"; do
  [ -n "${outcome[$tree]:-}" ] && continue
  start=$SECONDS
  if ctest --test-dir "$root/$tree" --output-on-failure -j "$(nproc)"; then
    outcome[$tree]="passed"
  else
    failed=$(failed_tests "$root/$tree")
    outcome[$tree]="failed: ${failed:-ctest ended with an error}"
  fi
  outcome[$tree]+=" (built in ${built_in[$tree]}, tested in $(since "$start"))"
done

echo
status=0
for tree in "${trees[@]}"; do
  echo "$tree: ${outcome[$tree]}"
  [[ ${outcome[$tree]} == passed* ]] || status=1
done
exit "$status"
