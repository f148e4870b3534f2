#!/usr/bin/env bash
# The Debian package, built from a scratch copy of the tree with dpkg-buildpackage as the
# README says: lintian finds no error and no warning that is not overridden, and the unpacked
# package holds exactly its files, each where the manual pages, the desktop entry and the
# metainfo say, with programs that run. Skipped where dpkg-buildpackage is not installed.
# The package's own tests are not run here (nocheck): the test command runs them already.
# Usage: package_test.sh SOURCE_DIR
set -uo pipefail

source_dir=$(realpath "${1:?usage: package_test.sh SOURCE_DIR}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# shellcheck source-path=SCRIPTDIR source=installed_tree.sh
source "$(dirname "$0")/installed_tree.sh"

if ! command -v dpkg-buildpackage >/dev/null; then
  echo "SKIP: dpkg-buildpackage is not installed (./test.sh installs it)"
  exit 77
fi

# The tree as a clone of it holds it, without build trees.
mkdir "$work/mandelbrot"
tar -C "$source_dir" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$work/mandelbrot" -xf - ||
  fail "cannot copy the tree"
(cd "$work/mandelbrot" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" DEB_BUILD_PROFILES=nocheck \
  dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 ||
  fail "dpkg-buildpackage failed: $(tail -n 30 "$work/build.log")"

version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
deb=$work/mandelbrot_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); the build made: $(ls "$work")"

# Overridden tags are not shown; an override that no longer matches is shown and fails.
echo "lintian:"
lintian --fail-on error,warning --display-info "$work"/mandelbrot_*.changes 2>&1 |
  grep -v '^running with root privileges' | tee "$work/lintian.log"
((PIPESTATUS[0] == 0)) || fail "lintian finds errors or warnings"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2' ||
  fail "the dependencies do not come from the libraries: $(dpkg-deb -f "$deb" Depends)"

echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
dpkg-deb -c "$deb" | awk '{print $6}' | tee "$work/files" || fail "cannot list $deb"
unexpected=$(grep -v -e '/$' -e '^\./usr/bin/[^/]*$' -e '^\./usr/share/applications/' \
  -e '^\./usr/share/icons/hicolor/' -e '^\./usr/share/man/man1/' -e '^\./usr/share/metainfo/' \
  -e '^\./usr/share/doc/mandelbrot/' "$work/files")
[ -z "$unexpected" ] || fail "files in places of their own: $unexpected"

dpkg-deb -x "$deb" "$work/unpacked" || fail "cannot unpack $deb"
check_installed_tree "$work/unpacked/usr" /usr "$version" "$work"
doc=$work/unpacked/usr/share/doc/mandelbrot
[ "$(head -n 1 "$doc/copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in the machine-readable format"
[ -f "$doc/changelog.gz" ] || fail "no changelog.gz in the package's documentation"

echo "PASS"
