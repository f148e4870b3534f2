#!/usr/bin/env bash
# Lighthouse on the web edition's page: builds the web tree (scripts/setup-web.sh), installs
# Lighthouse (pinned in tools/lighthouse/) into it, serves its site with the isolation headers
# (scripts/serve-web.py) and runs Lighthouse in Debian's headless Chromium on the page; prints
# the accessibility, best-practices and performance scores and the audits that fell short, and
# leaves the reports in BUILD_DIR/lighthouse/report.report.{json,html}. A measurement, not a test.
# Usage: scripts/lighthouse.sh [BUILD_DIR]   (default build-web)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-web}")
reports=$build/lighthouse

"$root/scripts/setup-web.sh" "$build" >/dev/null
# shellcheck source-path=SCRIPTDIR source=install_missing.sh
source "$root/scripts/install_missing.sh"
install_node_packages "$root/tools/lighthouse" "$reports/npm" >/dev/null

mkdir -p "$reports"
work=$(mktemp -d)
python3 "$root/scripts/serve-web.py" "$build/www" --port 0 >"$work/url" &
server=$!
trap 'kill "$server"; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/url" ] && break
  sleep 0.1
done
url=$(head -1 "$work/url")
[[ $url == http://* ]] || { echo "the server did not start" >&2; exit 1; }

sandbox=""
[ "$(id -u)" -ne 0 ] || sandbox=--no-sandbox
CHROME_PATH=/usr/bin/chromium "$reports/npm/node_modules/.bin/lighthouse" "$url" --quiet \
  --chrome-flags="--headless=new --disable-gpu $sandbox" \
  --only-categories=accessibility,best-practices,performance \
  --output=json --output=html --output-path="$reports/report"

node "$root/tools/lighthouse/scores.js" "$reports/report.report.json"
echo "reports: $reports/report.report.html and .json"
