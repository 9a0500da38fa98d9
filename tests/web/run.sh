#!/usr/bin/env bash
# The browser test: builds the web version (third-party libraries cached, see scripts/web) and
# plays it in headless Chromium emulating a phone (phone.js). Without the web packages it says so
# in one line and exits 77, which CTest counts as skipped.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/scripts/deps.sh"
source "$root/scripts/web/env.sh"
missing="$(sc_missing_packages "${SC_WEB_PACKAGES[@]}")"
if [ -n "${missing// /}" ]; then
  echo "web test skipped: needs $missing (./play --web installs them)"
  exit 77
fi
missing="$(sc_missing_packages "${SC_WEB_TEST_PACKAGES[@]}")"
command -v npm >/dev/null || missing="${missing:+$missing }npm (comes with Node.js)"
if [ -n "${missing// /}" ]; then
  echo "web test skipped: needs $missing (./test installs the Debian ones)"
  exit 77
fi
build="${SC_WEB_BUILD_DIR:-$root/build-web}"
"$root/scripts/web/build.sh" "$build"

# puppeteer-core as pinned by the lock file, installed once into the cache (it drives Debian's
# chromium, so it downloads no browser).
node_dir="$SC_WEB_CACHE/node"
mkdir -p "$SC_WEB_CACHE"
exec 8>"$SC_WEB_CACHE/.node-lock"  # clones testing at once install it once, one after the other
flock 8
if ! cmp -s "$root/tests/web/package-lock.json" "$node_dir/package-lock.json" || [ ! -d "$node_dir/node_modules" ]; then
  mkdir -p "$node_dir"
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$node_dir/"
  (cd "$node_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
flock -u 8
NODE_PATH="$node_dir/node_modules" node "$root/tests/web/phone.js" "$build/site" "$build/phone-run"
