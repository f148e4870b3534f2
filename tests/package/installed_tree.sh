# Checks of an installed tree, from `cmake --install` or unpacked from the package: every file
# where the manual pages, the desktop entry and the metainfo say, the pages rendering cleanly,
# the entry and the metainfo validating, and the programs running on their own.
# Sourced by install_test.sh and package_test.sh, which define fail first.
# shellcheck shell=bash

# The whole tree at ROOT, installed for PREFIX (the paths its files name); the programs
# report VERSION. Scratch files go to WORK.
check_installed_tree() {
  local root=$1 prefix=$2 version=$3 work=$4
  check_programs "$root" "$version"
  check_manual_pages "$root" "$prefix" "$work"
  check_desktop_entry "$root"
  check_icons "$root"
  check_metainfo "$root" "$version"
  check_first_picture "$root" "$work"
}

# Each program runs from the tree and prints the version.
check_programs() {
  local root=$1 version=$2 program
  for program in mandelbrot mandelbrot-replay; do
    [ -x "$root/bin/$program" ] || fail "bin/$program is not installed as a program"
    [ "$("$root/bin/$program" --version)" = "$program $version" ] ||
      fail "$program --version: $("$root/bin/$program" --version 2>&1)"
  done
}

# A page of section 1 for every program and no other; each renders without a warning from groff
# or mandoc, and every file its FILES section names is in the tree.
check_manual_pages() {
  local root=$1 prefix=$2 work=$3 page name path options warnings
  for name in "$root"/bin/*; do
    page=$(ls "$root/share/man/man1/$(basename "$name").1"* 2>/dev/null)
    [ -n "$page" ] || fail "no manual page for bin/$(basename "$name")"
  done
  for page in "$root"/share/man/man1/*; do
    name=$(basename "$page" | sed 's/\.1\(\.gz\)\?$//')
    [ -x "$root/bin/$name" ] || fail "a manual page for $name, which is not installed"
    zcat -f "$page" >"$work/$name.1"
    # Typeset, and on terminals of 80 and of 60 columns as man shows it.
    for options in "" "-Tutf8" "-Tutf8 -rLL=58n"; do
      # shellcheck disable=SC2086  # the options are words
      warnings=$(groff -ww -z -man $options "$work/$name.1" 2>&1)
      [ -z "$warnings" ] || fail "groff $options warns about $page: $warnings"
    done
    mandoc -T lint "$work/$name.1" || fail "mandoc finds faults in $page"
    # The paths the FILES section names, without the places where a line may break (\:).
    for path in $(sed -n '/^\.SH FILES/,/^\.SH/s/^\.I \(\/[^ ]*\)$/\1/p' "$work/$name.1" |
      sed 's/\\://g'); do
      [[ $path == "$prefix"/* ]] || fail "$name(1) names $path, outside $prefix"
      [ -f "$root${path#"$prefix"}" ] || fail "$name(1) names $path, which is not installed"
    done
  done
}

# The menu entry validates, starts an installed program and names an installed icon.
check_desktop_entry() {
  local root=$1 entry=$1/share/applications/mandelbrot.desktop
  [ -f "$entry" ] || fail "no desktop entry in share/applications"
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
  value() { sed -n "s/^$1=//p" "$entry"; }
  [ "$(value Type)" = Application ] || fail "Type: $(value Type)"
  [ "$(value Name)" = "Mandelbroto funkcijos atvaizdavimas" ] || fail "Name: $(value Name)"
  [ "$(value Terminal)" = false ] || fail "Terminal: $(value Terminal)"
  [ -x "$root/bin/$(value Exec)" ] || fail "Exec names $(value Exec), which is not installed"
  ls "$root"/share/icons/hicolor/*/apps/"$(value Icon)".png >/dev/null 2>&1 ||
    fail "Icon names $(value Icon), which is not installed"
  local category
  for category in Graphics Education; do
    value Categories | tr ';' '\n' | grep -qx "$category" || fail "Categories lack $category"
  done
}

# Each icon: a PNG file of its directory's size (the width and height words of its header).
check_icons() {
  local root=$1 size icon width height
  for size in 64 256; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/mandelbrot.png
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(od -An -tx1 -N8 "$icon" | xargs)" = "89 50 4e 47 0d 0a 1a 0a" ] || fail "$icon is no PNG"
    read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
      awk '{print ($1 * 2^24 + $2 * 2^16 + $3 * 256 + $4), ($5 * 2^24 + $6 * 2^16 + $7 * 256 + $8)}')
    ((width == size && height == size)) || fail "the ${size}x${size} icon is ${width}x${height}"
  done
}

# One metainfo file, named by its component's id, valid without warnings, launching the
# installed desktop entry, providing installed programs, released as this version.
check_metainfo() {
  local root=$1 version=$2 files file id report binary
  files=("$root"/share/metainfo/*.metainfo.xml)
  if ((${#files[@]} != 1)) || [ ! -f "${files[0]}" ]; then
    fail "not one metainfo file: ${files[*]}"
  fi
  file=${files[0]}
  report=$(appstreamcli validate --no-net "$file" 2>&1) || fail "appstreamcli: $report"
  grep -q '^[EW]:' <<<"$report" && fail "appstreamcli warns: $report"
  id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$file")
  [ "$(basename "$file")" = "$id.metainfo.xml" ] || fail "$(basename "$file") holds the id $id"
  [ -f "$root/share/applications/$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$file")" ] ||
    fail "the metainfo launches a desktop entry that is not installed"
  for binary in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$file"); do
    [ -x "$root/bin/$binary" ] || fail "the metainfo provides $binary, which is not installed"
  done
  grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"/>" "$file" ||
    fail "the metainfo's release is not $version: $(grep '<release ' "$file")"
}

# The installed replay tool draws the first picture as the README shows it, without the build tree.
check_first_picture() {
  local root=$1 work=$2 source_dir
  source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  mkdir -p "$work/picture"
  (cd "$work/picture" && "$root/bin/mandelbrot-replay" "$source_dir/docs/picture.replay" >/dev/null)
  cmp -s "$work/picture/picture.png" "$source_dir/docs/picture.png" ||
    fail "the installed replay tool's first picture differs from docs/picture.png"
}
