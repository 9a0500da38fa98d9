#!/usr/bin/env bash
# Runs every test binary of a build in shuffled order, three times over, to catch tests that lean
# on what an earlier test left behind. Not part of ./test: a full pass takes minutes.
#   scripts/shuffle_tests.sh [build-dir] [runs]     (defaults: build, 1)
# Each run uses its own random seed, printed with the result so a failure can be replayed:
#   build/tests/<binary> --gtest_shuffle --gtest_repeat=3 --gtest_random_seed=<seed>
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
runs="${2:-1}"
export SC_SOURCE_DIR="$PWD" SC_BINARY_DIR="$PWD/$build"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
binaries=("$build"/tests/*_tests)
[ -x "${binaries[0]}" ] || { echo "no test binaries in $build/tests (build first)" >&2; exit 2; }

one() {  # binary seed log
  if "$1" --gtest_shuffle --gtest_repeat=3 --gtest_random_seed="$2" --gtest_brief=1 >"$3" 2>&1; then
    echo "pass $(basename "$1") seed $2"
  else
    echo "FAIL $(basename "$1") seed $2"
    grep -E '^\[  FAILED  \] [A-Za-z]' "$3" | sort -u | sed 's/^/     /'
  fi
}
export -f one

failures=0
for ((run = 1; run <= runs; run++)); do
  for b in "${binaries[@]}"; do
    seed=$((RANDOM % 99999 + 1))
    printf '%s %s %s\n' "$b" "$seed" "$logs/$(basename "$b").$run.log"
  done
done | xargs -P 6 -L 1 bash -c 'one "$0" "$1" "$2"' >"$logs/results"
cat "$logs/results"
failures=$(grep -c '^FAIL' "$logs/results")
echo "$(grep -c '^pass' "$logs/results") passed, $failures failed (${#binaries[@]} binaries x $runs runs)"
[ "$failures" -eq 0 ]
