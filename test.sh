#!/usr/bin/env bash
# Runs every test twice: in the release build, and in a second build under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), which also runs the fuzz targets for a bounded time; then
# the web edition's tests: under node, and the page in a headless browser.
# Everything the tests need is installed first. A tree that fails to build or to pass does not
# stop the others: each is built and tested, a line for each says how it went, and the status
# is 1 if any failed.
# Each tree is tested as soon as it is built, while the next one builds beside its tests at the
# lowest priority, in the time the tests leave idle (the page's tests wait on the browser): the
# tests keep the processors first. A build's output is shown when it is done.
# The sanitizer tree and the web build compile each library's files as one (a unity build);
# the release tree compiles them one by one, so each file is seen to include what it uses.
set -uo pipefail
root=$(cd "$(dirname "$0")" && pwd)

# The trees in the order of the report, and in the order they are built and tested: the web
# tree's tests, which leave the most time idle, beside the longest build.
trees=(build build-sanitize build-web)
order=(build build-web build-sanitize)
declare -A outcome built_in build_pid

# A build still running when this script ends, interrupted, ends with it: the processes under
# it, found before any ends.
logs=$(mktemp -d)
# shellcheck disable=SC2317 # run by the trap
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1"); do
    echo "$child"
    descendants "$child"
  done
}
# shellcheck disable=SC2317 # run by the trap
stop_builds() {
  local pid
  # shellcheck disable=SC2046 # a list of process ids
  for pid in "${build_pid[@]}"; do kill "$pid" $(descendants "$pid") 2>/dev/null; done
  rm -rf "$logs"
}
trap stop_builds EXIT
trap 'exit 130' INT TERM

# Minutes and seconds since the moment given, in SECONDS.
since() {
  local s=$((SECONDS - $1))
  echo "$((s / 60)) min $((s % 60)) s"
}

# Builds the tree with its set-up script, which configures and builds it.
build_tree() {
  case $1 in
    build) "$root/scripts/setup.sh" --build-profiles=pkg.mandelbrot.devtests "$root/build" ;;
    build-sanitize)
      "$root/scripts/setup.sh" --build-profiles=pkg.mandelbrot.devtests "$root/build-sanitize" \
        -DCMAKE_CXX_COMPILER=clang++-14 -DMANDELBROT_SANITIZE=ON -DMANDELBROT_FUZZ=ON \
        -DCMAKE_UNITY_BUILD=ON
      ;;
    build-web) "$root/scripts/setup-web.sh" "$root/build-web" ;;
  esac
}

# Starts building the tree in the background, its output into a log; beside tests (with
# "beside"), at the lowest priority.
start_build() {
  local tree=$1 beside=${2:-}
  [ -z "${outcome[$tree]:-}" ] || return 0
  (
    start=$SECONDS
    [ -z "$beside" ] || renice -n 19 -p "$BASHPID" >/dev/null
    build_tree "$tree" </dev/null >"$logs/$tree.log" 2>&1
    echo "$? $(since "$start")" >"$logs/$tree.status"
  ) &
  build_pid[$tree]=$!
}

# Waits for the tree's build and shows its output; a tree that does not build is not tested.
finish_build() {
  local tree=$1 status took script=scripts/setup.sh
  [ -n "${build_pid[$tree]:-}" ] || return 0
  wait "${build_pid[$tree]}"
  unset "build_pid[$tree]"
  cat "$logs/$tree.log"
  read -r status took <"$logs/$tree.status"
  built_in[$tree]=$took
  [ "$tree" != build-web ] || script=scripts/setup-web.sh
  ((status == 0)) || outcome[$tree]="not built: $script failed after $took"
}

# The tests that failed in the tree's last run, one line.
failed_tests() {
  cut -d: -f2- "$1/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | paste -sd' '
}

test_tree() {
  local tree=$1 start=$SECONDS failed
  if ctest --test-dir "$root/$tree" --output-on-failure -j "$(nproc)"; then
    outcome[$tree]="passed"
  else
    failed=$(failed_tests "$root/$tree")
    outcome[$tree]="failed: ${failed:-ctest ended with an error}"
  fi
  outcome[$tree]+=" (built in ${built_in[$tree]}, tested in $(since "$start"))"
}

# What the trees need, installed here rather than by a build in the background, which could
# not ask for a password; a tree whose packages cannot be installed is not built.
# shellcheck source-path=SCRIPTDIR source=scripts/install_missing.sh
source "$root/scripts/install_missing.sh"
uninstalled="not built: the packages it needs could not be installed"
install_build_depends pkg.mandelbrot.devtests ||
  outcome[build]=$uninstalled outcome[build-sanitize]=$uninstalled
install_build_depends pkg.mandelbrot.web || outcome[build-web]=$uninstalled

start_build "${order[0]}"
for i in "${!order[@]}"; do
  tree=${order[i]} next=${order[i + 1]:-}
  finish_build "$tree"
  if [ -n "${outcome[$tree]:-}" ]; then
    [ -z "$next" ] || start_build "$next"
  else
    [ -z "$next" ] || start_build "$next" beside
    test_tree "$tree"
  fi
done

echo
status=0
for tree in "${trees[@]}"; do
  echo "$tree: ${outcome[$tree]}"
  [[ ${outcome[$tree]} == passed* ]] || status=1
done
exit "$status"
