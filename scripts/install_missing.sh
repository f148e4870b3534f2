#!/usr/bin/env bash
# The Debian packages the project needs, read from debian/control, and their install where they
# are missing. Sourced by the set-up scripts: install_build_depends PROFILE,...

# The packages of debian/control's Build-Depends that a build with the given build profiles
# needs, one a line. An entry with restrictions, "name (version) <a !b> <c>", is needed where
# every term of one of its lists holds ("!b": b is not given); of alternatives, the first.
# debhelper-compat, the compatibility level dpkg-buildpackage builds the package with, is left
# out: the set-up scripts run CMake themselves.
build_depends() {
  awk -v profiles=" $* " '
    function holds(list, terms, count, i, term, negated) {
      count = split(list, terms, " ")
      for (i = 1; i <= count; i++) {
        term = terms[i]
        negated = sub(/^!/, "", term)
        if ((index(profiles, " " term " ") > 0) == negated) return 0
      }
      return 1
    }
    /^#/ { next }
    /^[^ \t]/ { field = sub(/^Build-Depends:/, "") }
    field { text = text " " $0 }
    END {
      count = split(text, entries, ",")
      for (i = 1; i <= count; i++) {
        entry = entries[i]
        sub(/\|.*/, "", entry)
        gsub(/\([^)]*\)/, "", entry)
        if (!match(entry, /[a-z0-9][a-z0-9+.-]*/)) continue
        name = substr(entry, RSTART, RLENGTH)
        needed = entry !~ /</
        while (match(entry, /<[^>]*>/)) {
          if (holds(substr(entry, RSTART + 1, RLENGTH - 2))) needed = 1
          entry = substr(entry, RSTART + RLENGTH)
        }
        if (needed && name != "debhelper-compat") print name
      }
    }' "$(dirname "${BASH_SOURCE[0]}")/../debian/control"
}

# Installs what a build with the given build profiles (comma-separated, as dpkg-buildpackage -P
# takes them) needs and is missing: the compiler, which Debian's Build-Depends take for granted
# (build-essential), and the packages build_depends names.
install_build_depends() {
  local names packages
  IFS=, read -ra names <<<"$1"
  mapfile -t packages < <(build_depends "${names[@]}")
  install_missing g++ "${packages[@]}"
}

# Installs those of the given packages that are missing, with apt-get (as root, or through
# sudo), after updating its lists.
install_missing() {
  local missing=() p sudo=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing ${missing[*]}"
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# Installs the npm packages that the package.json and package-lock.json in the folder FROM pin,
# with npm ci, into the folder INTO (its node_modules), unless INTO already holds them at that
# lock. Debian's npm is installed only where no npm is at hand: a Node.js of another origin
# brings its own, which Debian's would displace. Usage: install_node_packages FROM INTO
install_node_packages() {
  local from=$1 into=$2
  if [ -d "$into/node_modules" ] &&
    cmp -s "$from/package-lock.json" "$into/package-lock.json"; then
    return 0
  fi
  command -v npm >/dev/null || install_missing npm
  mkdir -p "$into"
  cp "$from/package.json" "$from/package-lock.json" "$into/"
  echo "Installing the npm packages of $from into $into"
  npm ci --prefix "$into" --no-audit --no-fund
}
