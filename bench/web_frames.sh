#!/usr/bin/env bash
# The browser's frame rate walking in level 1 at a phone's device pixel ratio, per render scale
# (bench/web_frames.js): builds the site first (scripts/web/build.sh; the web packages come with
# `./play --web`), RUNS runs (default 3) of each scale, at ratio RATIO (default 3), by default the
# build's webRenderScale (assets/config/app.json) and 0.25. Example: `bench/web_frames.sh 5 3 0.5 0.35 0.25`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/web/env.sh"
runs="${1:-3}"
ratio="${2:-3}"
scales=("${@:3}")
[ ${#scales[@]} -gt 0 ] ||
  scales=("$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["webRenderScale"])' "$root/assets/config/app.json")" 0.25)
build="${SC_WEB_BUILD_DIR:-$root/build-web}"
"$root/scripts/web/build.sh" "$build" > /dev/null
node_modules="$(sc_web_puppeteer "$root")"
NODE_PATH="$node_modules" node "$root/bench/web_frames.js" "$build/site" "$ratio" "$runs" "${scales[@]}"
