#!/bin/sh
# Pictures of four parts of the city from the follow camera, in a window under Xvfb. The hero has
# to start there, so each run plays a copy of the assets with the level's start point (and the
# camera behind it) moved.
# Usage: scripts/city/city_screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-/tmp/stickcity-city-shots}
here=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
shoot() {  # name x z
  name=$1 x=$2 z=$3
  rm -rf "$out/$name-assets" "$out/$name-data"
  cp -r "$here/assets" "$out/$name-assets"
  python3 "$here/scripts/move_start.py" "$out/$name-assets/scenes/level.json" "$x" "$z" --with-camera
  printf '0.5 click ObjectiveCross\n6.0 axis Vertical 1\n7.0 axis Vertical 0\n' > "$out/$name.txt"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/app/stickcity" --assets "$out/$name-assets" --scene 5 \
    --frames 600 --window 540x960 --set PTC=1 --input "$out/$name.txt" --data-dir "$out/$name-data" \
    --screenshot "$out/$name.png" > /dev/null 2>&1
  echo "$out/$name.png"
}
shoot harbour -60 150
shoot central-park 57 -90
shoot east-avenue 100 20
shoot west-park -178 -80
