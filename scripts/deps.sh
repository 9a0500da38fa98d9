# Shared by ./play and ./test: makes sure every Debian package the build and the tests need is
# installed. As root it installs what is missing; otherwise it names the command to run.

SC_PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libcli11-dev libstb-dev libcpp-httplib-dev
  libbullet-dev librecast-dev
  libsdl2-dev libgl-dev libgl1-mesa-dri libglx-mesa0 libegl-dev
  fonts-dejavu-core xvfb xauth
)
# Only for `scripts/fuzz.sh --libfuzzer`: clang with its libFuzzer and sanitizer runtimes.
SC_LIBFUZZER_PACKAGES=(clang libclang-rt-dev)
# The browser build (./play --web): emcc, apt's source fetching for the third-party libraries,
# brotli for the site's compressed copies.
SC_WEB_PACKAGES=(emscripten dpkg-dev brotli)
# The browser build's test (tests/web), installed by ./test once the browser build's packages are:
# headless Chromium (the pinned puppeteer-core that drives it comes with npm, which ships with
# Node.js, a dependency of emscripten).
SC_WEB_TEST_PACKAGES=(chromium)

# sc_missing_packages [PACKAGE...]: those not installed, of the ones named (SC_PACKAGES by default).
# SC_ASSUME_MISSING="PACKAGE..." counts those as missing though installed (to try a machine
# without them, e.g. SC_ASSUME_MISSING=emscripten ./test).
sc_missing_packages() {
  local missing=() wanted=("$@")
  [ "${#wanted[@]}" -eq 0 ] && wanted=("${SC_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    if [[ " ${SC_ASSUME_MISSING:-} " == *" $p "* ]]; then
      missing+=("$p")
    elif ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

# sc_ensure_packages [PACKAGE...]: installs those missing (SC_PACKAGES by default).
sc_ensure_packages() {
  local missing
  missing="$(sc_missing_packages "$@")"
  [ -z "$missing" ] && return 0
  echo "Stick City needs these Debian packages: $missing"
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    # shellcheck disable=SC2086
    apt-get install -y --no-install-recommends $missing
  else
    echo "Run this once, then try again:"
    echo "  sudo apt-get update && sudo apt-get install -y $missing"
    exit 1
  fi
}

# sc_build DIR [BUILD_TYPE]: configures and builds into DIR (RelWithDebInfo unless told).
sc_build() {
  local dir="$1" type="${2:-RelWithDebInfo}"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type"
  cmake --build "$dir" --parallel "$(nproc)"
}
