# The start that the measurements of the viewer in a window share, sourced once root is set: a
# Release tree built in build-bench (or MEASURE_BUILD_DIR) with the window tests' tools, their
# session helpers, and a work folder that goes, with the session, when the script ends.
build=${MEASURE_BUILD_DIR:-$root/build-bench}
"$root/scripts/setup.sh" --build-profiles=nocheck,pkg.mandelbrot.devtests "$build" \
  -DCMAKE_BUILD_TYPE=Release >&2 || exit 1
viewer=$build/mandelbrot
replay=$build/mandelbrot-replay
work=$(mktemp -d)
# shellcheck source-path=SCRIPTDIR source=../tests/window/window_session.sh
source "$root/tests/window/window_session.sh"
trap 'end_session; rm -rf "$work"' EXIT
require_tools Xvfb xdotool xwininfo import convert python3
