#!/usr/bin/env bash
# Starts the viewer, installing and building what it needs first.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release >&2
exec "$root/build/mandelbrot"
