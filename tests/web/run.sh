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

node_modules="$(sc_web_puppeteer "$root")"
NODE_PATH="$node_modules" node "$root/tests/web/phone.js" "$build/site" "$build/phone-run"
