#!/bin/sh
# Pictures of the city in a window under Xvfb: four levels' start points, each from the follow
# camera and at street level (the camera dropped to eye height behind the hero), and the minimap
# over the busiest crossing: the start of level 1, where the Main Street and Cross Street traffic
# pass round the hero (their four cars are within the map's reach most of the time). A window
# runs on real time, so the frame counts stay well inside the countdown. Each run plays a copy of
# the assets.
# Usage: scripts/city/city_screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-/tmp/stickcity-city-shots}
here=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
shoot() {  # name level frames window input [move_start.py arguments]
  name=$1 level=$2 frames=$3 window=$4 input=$5
  shift 5
  rm -rf "$out/$name-assets" "$out/$name-data"
  cp -r "$here/assets" "$out/$name-assets"
  python3 "$here/scripts/move_start.py" "$out/$name-assets/scenes/level.json" "$@"
  printf "$input" > "$out/$name.txt"
  xvfb-run -a -s "-screen 0 1280x2000x24" "$build/app/stickcity" --assets "$out/$name-assets" --scene 5 \
    --level "$level" --frames "$frames" --window "$window" --set PTC=1 --set unlockNum=9 --input "$out/$name.txt" \
    --data-dir "$out/$name-data" --screenshot "$out/$name.png" > "$out/$name.log" 2>&1
  rm -rf "$out/$name-assets" "$out/$name-data"
  echo "$out/$name.png"
}
walk='0.5 click ObjectiveCross\n6.0 axis Vertical 1\n7.0 axis Vertical 0\n'
# Level indices: 3 starts on East Avenue north-east of Central Park, 5 on it beside the park, 8 at
# the north end of East Avenue on the way to the harbour, 9 on Far West Road by the city's south
# edge.
for place in "3 level4-central-park" "5 level6-east-avenue" "8 level9-harbour-way" "9 level10-west-park"; do
  level=${place%% *} name=${place#* }
  shoot "$name" "$level" 600 540x960 "$walk"
  shoot "$name-street" "$level" 600 540x960 "$walk" --street-level
done
shoot minimap-crossing 0 900 720x1280 '0.5 click ObjectiveCross\n'

