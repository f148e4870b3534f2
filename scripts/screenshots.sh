#!/usr/bin/env bash
# Makes the pictures in docs/ and the program's icons, all from replay scripts, so that they
# come out the same on every machine: each docs/NAME.replay writes the snaps it names into
# docs/ (docs/picture.png, docs/dialog.png, ...), and the icons are the first picture's set,
# cut square and scaled down. Where the web edition is built (WEB_SITE, default
# build-web/www/), the page's pictures on a phone and in a small window follow, taken in
# headless Chromium (tests/web/page_screenshots.py).
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/, configured and built first)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
"$root/scripts/setup.sh" "$build" >&2
# shellcheck source-path=SCRIPTDIR source=install_missing.sh
source "$root/scripts/install_missing.sh"
# ImageMagick cuts the icons.
install_missing imagemagick
replay=$build/mandelbrot-replay

for script in "$root"/docs/*.replay; do
  status=0
  (cd "$root/docs" && "$replay" "$script" >/dev/null) || status=$?
  # The steps run out after the last snap, which the tool reports with status 3.
  if ((status != 0 && status != 3)); then
    echo "$script: the replay tool failed with status $status" >&2
    exit 1
  fi
  echo "ran $script"
done

# No time stamps in the files, so that the same picture gives the same bytes.
for size in 64 256; do
  icon=$root/data/icons/hicolor/${size}x${size}/apps/mandelbrot.png
  convert "$root/docs/picture.png" -crop 456x456+142+2 +repage -filter Lanczos \
    -resize "${size}x${size}" -strip -define png:exclude-chunks=date,time "$icon"
  echo "wrote $icon"
done

site=${WEB_SITE:-$root/build-web/www}
if [[ -f $site/index.html ]]; then
  # Debian's Selenium, which the page's tests use too.
  /usr/bin/python3 "$root/tests/web/page_screenshots.py" "$site" "$root/docs"
else
  echo "no web edition in $site: the page's pictures are left as they are" >&2
fi
