#!/usr/bin/env bash
# The benchmark's one-view render says what it did, also held to one core, a number of cores
# it cannot have is refused, and an unknown view is refused with the list of the known ones.
# Usage: bench_tool_test.sh BENCH
set -uo pipefail

bench=${1:?usage: bench_tool_test.sh BENCH}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for args in "--engine=fast" "--engine=reference" "--engine=fast --cores 1"; do
  engine=${args#--engine=}
  engine=${engine%% *}
  # shellcheck disable=SC2086 # the arguments are words
  out=$("$bench" --render default-50 $args) || fail "--render default-50 $args failed"
  [[ $out =~ ^rendered\ default-50\ with\ the\ $engine\ engine\ in\ [0-9]+\.[0-9]{4}\ s$ ]] ||
    fail "--render default-50 $args printed \"$out\""
done

# --cores holds the process to that many of its cores, and takes no more than it has.
for cores in 0 x "$(($(nproc) + 1))"; do
  "$bench" --render default-50 --cores "$cores" >/dev/null 2>&1
  status=$?
  [ "$status" -eq 2 ] || fail "--cores $cores: exit status $status, expected 2"
done

err=$("$bench" --render nosuch 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] || fail "an unknown view: exit status $status, expected 2"
expected='mandelbrot-bench: unknown view "nosuch"; the views are: default-50 default-1000'
expected+=' default-32767 boundary-1000 boundary-32767 deep-32767'
[ "$err" = "$expected" ] || fail "an unknown view: \"$err\""
echo "PASS"
