#!/usr/bin/env bash
# `cmake --install` into a staging directory (DESTDIR) puts the programs, their manual pages,
# the desktop entry, the icons and the metainfo where a desktop finds them, and the installed
# programs run on their own.
# Usage: install_test.sh CMAKE BUILD_DIR PREFIX VERSION
set -uo pipefail

usage="usage: install_test.sh CMAKE BUILD_DIR PREFIX VERSION"
cmake=${1:?$usage}
build=${2:?$usage}
prefix=${3:?$usage}
version=${4:?$usage}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# shellcheck source-path=SCRIPTDIR source=installed_tree.sh
source "$(dirname "$0")/installed_tree.sh"

DESTDIR=$stage/root "$cmake" --install "$build" >"$stage/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$stage/install.log")"
check_installed_tree "$stage/root$prefix" "$prefix" "$version" "$stage"

echo "PASS"
