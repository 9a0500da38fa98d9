#!/bin/bash
# Frame cost of the level scene as a player's window would show it: the game itself runs the
# level in a 1280 x 720 window under Xvfb with Mesa's software GL, vsync off, and prints the
# averages after its warm-up. Runs RUNS times (default 3), one line each.
#   bench/level_frame.sh [RUNS] [extra game flags...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
game="$here/build/app/stickcity"
[ -x "$game" ] || { echo "level_frame: build the game first (./test or ./play)" >&2; exit 1; }
command -v xvfb-run > /dev/null || { echo "level_frame: xvfb-run is not installed (scripts/deps.sh)" >&2; exit 1; }
runs="${1:-3}"
shift || true
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
for _ in $(seq "$runs"); do
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" "$game" --scene Level --frames 660 \
    --window 1280x720 --render-stats --set PTC=1 --data-dir "$data" "$@" 2>&1 | grep "render stats" || true
done
