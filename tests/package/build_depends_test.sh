#!/usr/bin/env bash
# The set-up scripts' reading of debian/control's Build-Depends (build_depends in
# scripts/install_missing.sh) names the packages that dpkg's own reading does, for the sets of
# build profiles the scripts use and for entries of every form the reading takes: versions,
# architecture qualifiers, alternatives, restriction lists with one term, several terms and
# several lists, and comments between the entries. Skipped where dpkg's Perl modules are missing.
# Usage: build_depends_test.sh SOURCE_DIR
set -uo pipefail

source_dir=$(realpath "${1:?usage: build_depends_test.sh SOURCE_DIR}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! perl -MDpkg::Deps -e 1 2>/dev/null; then
  echo "SKIP: dpkg's Perl modules are not installed (./test.sh installs them with debhelper)"
  exit 77
fi

# The packages of CONTROL's Build-Depends for the PROFILES, as dpkg reduces them: of
# alternatives the first, without debhelper-compat, which the set-up scripts leave out.
dpkg_reading() {
  perl -MDpkg::Control::Info -MDpkg::Deps -e '
    my ($control, @profiles) = @ARGV;
    my $field = Dpkg::Control::Info->new($control)->get_source->{"Build-Depends"};
    my $deps = deps_parse($field, build_dep => 1, reduce_profiles => 1,
                          build_profiles => \@profiles);
    for my $dep ($deps->get_deps) {
      my ($name) = "$dep" =~ /^([^\s:|(]+)/;
      print "$name\n" unless $name eq "debhelper-compat";
    }' "$@"
}

# The reading of the scripts in a tree of their own, whose debian/control is CONTROL.
scripts_reading() {
  local control=$1 tree=$work/tree
  shift
  mkdir -p "$tree/scripts" "$tree/debian"
  cp "$source_dir/scripts/install_missing.sh" "$tree/scripts/"
  cp "$control" "$tree/debian/control"
  # shellcheck source-path=SCRIPTDIR source=../../scripts/install_missing.sh
  (source "$tree/scripts/install_missing.sh" && build_depends "$@")
}

cat >"$work/forms" <<'EOF'
Source: forms
Maintainer: Nobody <nobody@example.org>
Build-Depends: debhelper-compat (= 13),
               plain,
               versioned (>= 1.2-3),
               qualified:native,
               first | second <!nocheck>,
               unless-check <!nocheck>,
               only-check-web <!nocheck pkg.forms.web>,
# A comment between the entries.
               either-list <pkg.forms.a> <pkg.forms.b !nocheck>,
               versioned-unless-a (<< 2) <!pkg.forms.a>,
Standards-Version: 4.6.2

Package: forms
Architecture: any
Depends: not-a-build-dependency
Description: entries of every form
EOF

failures=0
check() {
  local control=$1 ours theirs
  shift
  ours=$(scripts_reading "$control" "$@" | sort | xargs)
  theirs=$(dpkg_reading "$control" "$@" | sort | xargs)
  if [ "$ours" != "$theirs" ]; then
    echo "FAIL: $(basename "$control") with profiles [$*]: the scripts read [$ours], dpkg [$theirs]"
    failures=$((failures + 1))
  fi
}

for profiles in "" nocheck pkg.mandelbrot.devtests "nocheck pkg.mandelbrot.devtests" \
  pkg.mandelbrot.web "pkg.mandelbrot.web nocheck"; do
  # shellcheck disable=SC2086  # the profiles are words
  check "$source_dir/debian/control" $profiles
done
for profiles in "" nocheck pkg.forms.a "pkg.forms.b nocheck" pkg.forms.b "pkg.forms.web" \
  "pkg.forms.web nocheck" "pkg.forms.a pkg.forms.web"; do
  # shellcheck disable=SC2086  # the profiles are words
  check "$work/forms" $profiles
done
((failures == 0)) || exit 1
echo "PASS"
