#!/usr/bin/env bash
# Builds the browser version into DIR/site (DIR: build-web unless told): the third-party libraries
# once into the cache (scripts/web/thirdparty.sh), the navigation meshes with the desktop build
# (build/, or the folder SC_NAVMESH_DIR names), then the game with emcc. Prints the sizes.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/scripts/web/env.sh"
dir="${1:-$root/build-web}"
"$root/scripts/web/thirdparty.sh"
# The site ships the meshes the desktop program bakes: the same bake gives the same keys.
navmesh="${SC_NAVMESH_DIR:-}"
if [ -z "$navmesh" ]; then
  host="$root/build"
  if [ ! -f "$host/build.ninja" ]; then
    cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$host" --target navmesh --parallel "$(sc_web_jobs)"
  navmesh="$host/app/navmesh"
fi
if [ ! -f "$dir/build.ninja" ]; then
  emcmake cmake -S "$root/web" -B "$dir" -G Ninja -DSC_WEB_PREFIX="$SC_WEB_PREFIX" -DSC_NAVMESH_DIR="$navmesh" >/dev/null
else
  cmake "$dir" -DSC_NAVMESH_DIR="$navmesh" >/dev/null
fi
cmake --build "$dir" --parallel "$(sc_web_jobs)"
wasm="$dir/site/index.wasm"
raw=$(stat -c %s "$wasm")
packed=$(gzip -9 -c "$wasm" | wc -c)
echo "web: built $dir/site; index.wasm $((raw / 1024)) KiB, $((packed / 1024)) KiB gzipped"
