#!/usr/bin/env bash
# The long fuzz run: every fuzz target for SECONDS (default 600) at once.
#   scripts/fuzz.sh [SECONDS]              our mutation driver, on the RelWithDebInfo build (or the
#                                          one named by BUILD, e.g. BUILD=build-debug for the sanitizers)
#   scripts/fuzz.sh --libfuzzer [SECONDS]  libFuzzer with address and undefined-behaviour sanitizers,
#                                          in build-fuzz configured with clang (or BUILD)
# A target that faults leaves its input in BUILD/fuzz (crash-fuzz_TARGET from our driver,
# crash-<hash> from libFuzzer); copy it into fuzz/regressions/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
libfuzzer=0
if [ "${1:-}" = "--libfuzzer" ]; then
  libfuzzer=1
  shift
fi
seconds="${1:-600}"
if [ "$libfuzzer" = 1 ]; then
  build="${BUILD:-build-fuzz}"
  sc_ensure_packages "${SC_LIBFUZZER_PACKAGES[@]}"
  if ! grep -q '^SC_LIBFUZZER:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSC_LIBFUZZER=ON
  fi
  cmake --build "$build" --parallel "$(nproc)" --target fuzz_targets
else
  build="${BUILD:-build}"
  cmake --build "$build" --parallel "$(nproc)"
fi
SC_FUZZ_SECONDS="$seconds" ctest --test-dir "$build" -R '^fuzz_' --output-on-failure \
  --parallel "$(nproc)" --timeout "$((seconds * 2 + 60))" --verbose |
  grep -E "runs in|fuzz: fault|==ERROR|Test unit written|Failed|Passed"
