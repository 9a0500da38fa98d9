#!/bin/sh
# Pictures of the car canvas while driving and the bike canvas while riding, in a window under
# Xvfb. The hero has to start beside the vehicle, so each run plays a copy of the assets with the
# level's start point moved there. Usage: scripts/vehicle_screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-/tmp/stickcity-vehicle-shots}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
shoot() {  # name x z clicks...
  name=$1 x=$2 z=$3
  shift 3
  rm -rf "$out/$name-assets" "$out/$name-data"
  cp -r "$here/assets" "$out/$name-assets"
  python3 "$here/scripts/move_start.py" "$out/$name-assets/scenes/level.json" "$x" "$z"
  printf '%s\n' "$@" > "$out/$name.txt"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/app/stickcity" --assets "$out/$name-assets" --scene 5 \
    --frames 240 --input "$out/$name.txt" --data-dir "$out/$name-data" --screenshot "$out/$name.png"
  echo "$out/$name.png"
}
shoot car 2.6 -30 "0.5 click ObjectiveCross" "1.0 click GetInCarButton" "1.2 press Accelerate" \
  "2.4 press SteerLeft" "2.9 release SteerLeft"
shoot bike -8.9 8 "0.5 click ObjectiveCross" "1.0 click GetOnBikeButton" "1.2 press Accelerate" "2.2 press SteerRight"
