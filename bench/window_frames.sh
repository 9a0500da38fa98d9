#!/bin/bash
# The level scene's window frames at a phone's portrait 540 x 960 and a landscape 1280 x 720,
# under Xvfb with Mesa's software GL, vsync off: frame time, draw submission (CPU) and draw
# calls per frame after the warm-up, RUNS runs (default 3) each. Extra flags go to the game,
# e.g. `bench/window_frames.sh 3 --render-scale 0.5`. GAME=path times another build.
# BASE=path times that build too, a run of it before each run of GAME, so both see the same
# load on a shared machine; each line then starts with "base" or "game".
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
game="${GAME:-$here/build/app/stickcity}"
base="${BASE:-}"
[ -x "$game" ] || { echo "window_frames: build the game first (./test or ./play)" >&2; exit 1; }
[ -z "$base" ] || [ -x "$base" ] || { echo "window_frames: BASE=$base is not a program" >&2; exit 1; }
command -v xvfb-run > /dev/null || { echo "window_frames: xvfb-run is not installed (scripts/deps.sh)" >&2; exit 1; }
runs="${1:-3}"
shift || true
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# One timed run of program at size; label goes in front of its line when given.
run() {
  local program="$1" size="$2" label="$3"
  shift 3
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 ${size}x24" "$program" --scene Level --frames 660 \
    --window "$size" --render-stats --set PTC=1 --data-dir "$data" "$@" 2>&1 | grep "render stats" |
    sed "s/^/$label/" || true
}
for size in 540x960 1280x720; do
  for _ in $(seq "$runs"); do
    if [ -n "$base" ]; then
      run "$base" "$size" "base " "$@"
      run "$game" "$size" "game " "$@"
    else
      run "$game" "$size" "" "$@"
    fi
  done
done
