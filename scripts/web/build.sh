#!/usr/bin/env bash
# Builds the browser version into DIR/site (DIR: build-web unless told): the third-party libraries
# once into the cache (scripts/web/thirdparty.sh), the navigation meshes with the desktop build
# (build/, or the folder SC_NAVMESH_DIR names), then the game with emcc, then the site's service
# worker, manifest and compressed copies (scripts/web/site.py). Prints the sizes.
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
  echo "web: the desktop build (in $host) bakes the navigation meshes the site ships, so the page never"
  echo "web: bakes one itself; the first time this compiles the desktop game too (a few minutes)"
  cmake --build "$host" --target navmesh --parallel "$(sc_web_jobs)"
  navmesh="$host/app/navmesh"
fi
if [ ! -f "$dir/build.ninja" ]; then
  emcmake cmake -S "$root/web" -B "$dir" -G Ninja -DSC_WEB_PREFIX="$SC_WEB_PREFIX" -DSC_NAVMESH_DIR="$navmesh" >/dev/null
else
  cmake "$dir" -DSC_NAVMESH_DIR="$navmesh" >/dev/null
fi
echo "web: compiling the game with emcc into $dir"
cmake --build "$dir" --parallel "$(sc_web_jobs)"
