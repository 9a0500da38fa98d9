#!/usr/bin/env bash
# Builds the libraries the web version links (SDL2, Bullet, SQLite, Recast/Detour) with emcc from
# Debian's source packages, once, into $SC_WEB_PREFIX; later runs find them there and do nothing.
# The header-only ones (json, CLI11, stb) are copied from the installed -dev packages,
# because pointing emcc at /usr/include would pull in the host's C library headers.
set -euo pipefail
shopt -s inherit_errexit
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/env.sh"

stamp="$SC_WEB_PREFIX/.built-v2"
[ -f "$stamp" ] && exit 0

# One build of the cache at a time: the cache is shared by every clone and build folder of this
# user, and two first builds at once (./test and ./play --web, or two clones) would copy
# emscripten's cache over each other and configure into the same folders, failing in odd ways.
mkdir -p "$SC_WEB_CACHE"
exec 9>"$SC_WEB_CACHE/.lock"
if ! flock -n 9; then
  echo "web: another build is making the third-party libraries in $SC_WEB_CACHE; waiting for it"
  flock 9
fi
[ -f "$stamp" ] && exit 0

sc_web_cache_copy
apt_dir="$SC_WEB_CACHE/apt"
src_dir="$SC_WEB_CACHE/src"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$apt_dir/cache" "$src_dir" "$SC_WEB_PREFIX/include" "$SC_WEB_PREFIX/lib"

# A private source list, so fetching sources leaves the machine's own apt setup alone.
# Recast/Detour comes from unstable: the stable release's source archive is no longer served.
cat >"$apt_dir/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian sid main
EOF
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
if [ ! -f "$apt_dir/.updated" ]; then
  apt-get "${apt_opts[@]}" update -qq
  touch "$apt_dir/.updated"
fi

# fetch PACKAGE VERSION: unpacks the upstream source of a source package into $src_dir/PACKAGE
# and prints that folder. Only the upstream archive is used (some packages' .dsc is not served).
fetch() {
  local pkg="$1" version="$2" out="$src_dir/$1"
  if [ ! -f "$out/.unpacked" ]; then
    rm -rf "$out" && mkdir -p "$out/tree"
    (cd "$out" && apt-get "${apt_opts[@]}" source -qq --download-only "$pkg=$version" >/dev/null 2>&1 || true)
    local archive
    archive="$(ls "$out"/*.orig.tar.* 2>/dev/null | head -1)"
    if [ -z "$archive" ]; then
      echo "web: could not download the source of $pkg $version" >&2
      exit 1
    fi
    tar -xf "$archive" -C "$out/tree" --strip-components=1
    touch "$out/.unpacked"
  fi
  echo "$out/tree"
}

jobs="$(sc_web_jobs)"
logs="$SC_WEB_CACHE/logs"
mkdir -p "$logs"

# configure_lib SOURCE_DIR NAME CMAKE_ARGS...: the configure step alone (its try_compile runs).
configure_lib() {
  local source="$1" name="$2"
  shift 2
  [ -f "$SC_WEB_CACHE/build/$name/.installed" ] && return 0
  # A folder an interrupted or failed configure left behind starts afresh, not from its cache.
  rm -rf "$SC_WEB_CACHE/build/$name"
  emcmake cmake -S "$source" -B "$SC_WEB_CACHE/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$SC_WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@"
}
# build_lib NAME: compiles and installs a configured library.
build_lib() {
  local name="$1"
  [ -f "$SC_WEB_CACHE/build/$name/.installed" ] && return 0
  cmake --build "$SC_WEB_CACHE/build/$name" --parallel "$jobs"
  cmake --install "$SC_WEB_CACHE/build/$name"
  touch "$SC_WEB_CACHE/build/$name/.installed"
}

echo "web: building the third-party libraries for the browser into $SC_WEB_PREFIX"
echo "web: (once, a few minutes; each library's output goes to its log in $logs)"
sdl="$(fetch libsdl2 2.26.5+dfsg-1)"
bullet="$(fetch bullet 3.24+dfsg-2)"
recast="$(fetch recastnavigation 1.6.0+dfsg-3)"
sqlite="$(fetch sqlite3 3.40.1-2+deb12u2)"
# Debian's httplib.h leaves the code to its shared library; upstream's single header has it all.
httplib="$(fetch cpp-httplib 0.11.4+ds-1+deb12u1)"

build_sqlite() {
  [ -f "$SC_WEB_PREFIX/lib/libsqlite3.a" ] && return 0
  mkdir -p "$SC_WEB_CACHE/build/sqlite"
  cd "$SC_WEB_CACHE/build/sqlite"
  # The host's compiler only generates the one-file source; emcc compiles that.
  "$sqlite/configure" --disable-tcl --disable-shared
  make -j"$jobs" sqlite3.h sqlite3.c
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o
  emar rcs "$SC_WEB_PREFIX/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h "$SC_WEB_PREFIX/include/"
}

# step NAME WHAT COMMAND...: runs one library's step with its output in its log, saying so first;
# on failure it shows the log's end and stops.
step() {
  local name="$1" what="$2"
  shift 2
  echo "web: $name: $what (log: $logs/$name.log)"
  if ! "$@" >>"$logs/$name.log" 2>&1; then
    echo "web: $name: $what failed; the end of $logs/$name.log:" >&2
    tail -20 "$logs/$name.log" >&2
    exit 1
  fi
}

# emcc's first run checks its setup and writes that down in its cache; several first runs at once
# (the libraries' configure steps did this side by side) trip over one another, and a configure
# then fails with a half-set toolchain. One C and one C++ program, compiled and linked alone,
# settle the cache before anything runs in parallel.
warm_emcc() {
  local dir="$SC_WEB_CACHE/build/warm"
  mkdir -p "$dir"
  printf 'int main(void) { return 0; }\n' >"$dir/warm.c"
  printf '#include <string>\nint main() { return static_cast<int>(std::string("a").size()) - 1; }\n' >"$dir/warm.cpp"
  emcc -O2 "$dir/warm.c" -o "$dir/warm-c.js"
  em++ -O2 -fwasm-exceptions "$dir/warm.cpp" -o "$dir/warm-cpp.js"
}
: >"$logs/emcc.log"
step emcc "first run, settling its cache" warm_emcc

# The configure steps run one after another (each starts many short emcc runs); the compiling,
# where the time goes, runs side by side.
for name in sdl2 bullet recast sqlite; do : >"$logs/$name.log"; done
(build_sqlite) >>"$logs/sqlite.log" 2>&1 &
sqlite_pid=$!
echo "web: sqlite: generating and compiling its one-file source, in the background (log: $logs/sqlite.log)"
step sdl2 configuring configure_lib "$sdl" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
step bullet configuring configure_lib "$bullet" bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
  -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF
step recast configuring configure_lib "$recast" recast -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF
pids=()
names=(sdl2 bullet recast)
for name in "${names[@]}"; do
  echo "web: $name: compiling (log: $logs/$name.log)"
  (build_lib "$name") >>"$logs/$name.log" 2>&1 &
  pids+=($!)
done
pids+=("$sqlite_pid")
names+=(sqlite)
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "web: ${names[$i]}: ready"
  else
    echo "web: building ${names[$i]} failed; the end of $logs/${names[$i]}.log:" >&2
    tail -20 "$logs/${names[$i]}.log" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1

cp -r /usr/include/nlohmann /usr/include/CLI /usr/include/stb "$SC_WEB_PREFIX/include/"
cp "$httplib/httplib.h" "$SC_WEB_PREFIX/include/"
touch "$stamp"
echo "web: third-party libraries ready"
