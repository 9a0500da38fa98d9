#!/usr/bin/env bash
# Builds the browser version into DIR/site (DIR: build-web unless told): the third-party libraries
# once into the cache (scripts/web/thirdparty.sh), then the game with emcc. Prints the sizes.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/scripts/web/env.sh"
dir="${1:-$root/build-web}"
"$root/scripts/web/thirdparty.sh"
if [ ! -f "$dir/build.ninja" ]; then
  emcmake cmake -S "$root/web" -B "$dir" -G Ninja -DSC_WEB_PREFIX="$SC_WEB_PREFIX" >/dev/null
fi
cmake --build "$dir" --parallel "$(sc_web_jobs)"
wasm="$dir/site/index.wasm"
raw=$(stat -c %s "$wasm")
packed=$(gzip -9 -c "$wasm" | wc -c)
echo "web: built $dir/site; index.wasm $((raw / 1024)) KiB, $((packed / 1024)) KiB gzipped"
