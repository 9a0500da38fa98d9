# Shared by the web build scripts: where the third-party libraries are cached and how emcc runs.
# The cache lives outside the clone, so a fresh clone (or a wiped build-web) reuses it.

SC_WEB_CACHE="${SC_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/stickcity/web}"
SC_WEB_PREFIX="$SC_WEB_CACHE/prefix"

# Debian's emcc looks for its JavaScript modules there.
export NODE_PATH=/usr/share/nodejs
# The packaged cache is read-only and frozen; emcc works in a writable copy of it instead.
export EM_CACHE="$SC_WEB_CACHE/emcache"
export EM_FROZEN_CACHE=""

# SC_WEB_JOBS: how many compilers run at once (default: one per core).
sc_web_jobs() { echo "${SC_WEB_JOBS:-$(nproc)}"; }

# Makes the writable copy of emscripten's cache once.
sc_web_cache_copy() {
  if [ ! -f "$EM_CACHE/.copied" ]; then
    echo "web: copying emscripten's cache to $EM_CACHE"
    # Copied beside it and then moved in place, so no emcc ever sees half a cache.
    rm -rf "$EM_CACHE" "$EM_CACHE.partial"
    mkdir -p "$(dirname "$EM_CACHE")"
    cp -a /usr/share/emscripten/cache "$EM_CACHE.partial"
    touch "$EM_CACHE.partial/.copied"
    mv "$EM_CACHE.partial" "$EM_CACHE"
  fi
}

# Installs puppeteer-core, as pinned by tests/web/package-lock.json, once into the cache (it drives
# Debian's chromium, so it downloads no browser); prints the node_modules folder it is in.
sc_web_puppeteer() {
  local root="$1" node_dir="$SC_WEB_CACHE/node"
  mkdir -p "$SC_WEB_CACHE"
  (
    exec 8>"$SC_WEB_CACHE/.node-lock"  # clones testing at once install it once, one after the other
    flock 8
    if ! cmp -s "$root/tests/web/package-lock.json" "$node_dir/package-lock.json" || [ ! -d "$node_dir/node_modules" ]; then
      mkdir -p "$node_dir"
      cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$node_dir/"
      (cd "$node_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) >&2
    fi
  ) || return 1
  echo "$node_dir/node_modules"
}
