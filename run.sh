#!/usr/bin/env bash
# Starts the viewer, installing and building what it needs first.
#   ./run.sh                   the desktop window
#   ./run.sh --web [--port N]  the browser edition, served on http://127.0.0.1:N/ (default
#                              8640) until interrupted; a port that is not a number from 1 to
#                              65535, or is in use, is refused (status 2) before the build
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--web" ]; then
  shift
  port=8640
  if [ "${1:-}" = "--port" ] && [ -n "${2:-}" ]; then
    port=$2
    shift 2
  fi
  if (($#)); then
    echo "usage: run.sh [--web [--port N]]" >&2
    exit 2
  fi
  if ! [[ $port =~ ^[0-9]{1,5}$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
    echo "run.sh: --port takes a whole number from 1 to 65535, not '$port'" >&2
    exit 2
  fi
  port=$((10#$port))
  # A port that is taken is found now, not after the build.
  # shellcheck source-path=SCRIPTDIR source=scripts/install_missing.sh
  source "$root/scripts/install_missing.sh"
  install_missing python3 >&2
  python3 "$root/scripts/serve-web.py" --check --port "$port" || exit 2
  "$root/scripts/setup-web.sh" --build-profiles=nocheck "$root/build-web" >&2
  exec python3 "$root/scripts/serve-web.py" "$root/build-web/www" --port "$port"
fi
"$root/scripts/setup.sh" --build-profiles=nocheck "$root/build" -DCMAKE_BUILD_TYPE=Release >&2
exec "$root/build/mandelbrot"
