#!/usr/bin/env bash
# Starts the viewer, installing and building what it needs first.
#   ./run.sh                   the desktop window
#   ./run.sh --web [--port N]  the browser edition, served on http://127.0.0.1:N/ (default
#                              8640) until interrupted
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
  "$root/scripts/setup-web.sh" --build-profiles=nocheck "$root/build-web" >&2
  exec python3 "$root/scripts/serve-web.py" "$root/build-web/www" --port "$port"
fi
"$root/scripts/setup.sh" --build-profiles=nocheck "$root/build" -DCMAKE_BUILD_TYPE=Release >&2
exec "$root/build/mandelbrot"
