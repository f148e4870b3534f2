#!/usr/bin/env bash
# A long script costs the replay tool no more memory than a short one: 60 MB of a recording's
# polls, piped in, replay within 32 MB of address space more than a script of one step needs
# (the libraries the tool maps, the film encoders' among them), up to a bad line at their end,
# which is refused with its number. (The reference engine, so that no worker
# thread's stack counts; the sanitizers' own reservations would not fit, so the release tree
# alone runs this.)
# Usage: replay_memory_test.sh REPLAY_TOOL
set -uo pipefail

replay=${1:?usage: replay_memory_test.sh REPLAY_TOOL}
room=$((32 << 20))
polls=2000000

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

command -v prlimit >/dev/null || {
  echo "SKIP: prlimit is missing"
  exit 77
}

# A recording of the polls, each at its moment with the pointer somewhere else, then a step
# that does not exist.
recording() {
  awk -v polls="$polls" 'BEGIN {
    print "timing exact"; print "idle 100000"
    for (i = 1; i <= polls; i++) printf "at %d.%03d\nmove %d %d\nidle 1\n", 10 + i / 1000, i % 1000, i % 640, i % 480
    print "zoom 2"
  }'
}

# The smallest address space, to 1 MB, in which a script of one step runs to its end.
shortest() {
  local low=0 high=$((1 << 30)) middle
  while [ $((high - low)) -gt $((1 << 20)) ]; do
    middle=$(((low + high) / 2))
    if echo "idle 1" | prlimit --as=$middle "$replay" --engine=reference - >/dev/null 2>&1 ||
      [ $? -eq 3 ]; then
      high=$middle
    else
      low=$middle
    fi
  done
  echo "$high"
}

base=$(shortest)
[ "$base" -lt $((1 << 30)) ] || fail "a script of one step did not run in 1 GB"
limit=$((base + room))
line=$((3 + 3 * polls))
err=$(recording | prlimit --as=$limit "$replay" --engine=reference - 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] || fail "the bad last line ended the run with status $status, expected 2: $err"
[ "$err" = "standard input: line $line: unknown step \"zoom\"" ] || fail "the refusal was \"$err\""
echo "PASS"
