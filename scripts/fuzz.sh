#!/usr/bin/env bash
# The long fuzz run: every fuzz target for SECONDS (default 600) at once, on the RelWithDebInfo
# build (or the one named by BUILD, e.g. BUILD=build-debug for the sanitizers). A target that
# faults leaves its input as build/fuzz/crash-fuzz_TARGET; copy it into fuzz/regressions/TARGET.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
build="${BUILD:-build}"
cmake --build "$build" --parallel "$(nproc)"
SC_FUZZ_SECONDS="$seconds" ctest --test-dir "$build" -R '^fuzz_' --output-on-failure \
  --parallel "$(nproc)" --timeout "$((seconds * 2 + 60))" --verbose | grep -E "runs in|fault|Failed|Passed"
