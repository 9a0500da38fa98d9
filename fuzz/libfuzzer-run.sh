#!/usr/bin/env bash
# Runs one target built with SC_LIBFUZZER for SECONDS: its working corpus in the build tree starts
# as a copy of the seeds (files or folders) and keeps what libFuzzer finds; a fault leaves
# crash-<hash> in ARTIFACTS. CTest calls it; by hand:
#   fuzz/libfuzzer-run.sh build-fuzz/fuzz/fuzz_scene 60 build-fuzz/fuzz build-fuzz/fuzz/corpus/scene assets/scenes
set -euo pipefail
binary="$1" seconds="$2" artifacts="$3" corpus="$4"
shift 4
# The long run sets this for every target at once (scripts/fuzz.sh).
seconds="${SC_FUZZ_SECONDS:-$seconds}"
mkdir -p "$corpus" "$artifacts"
for seed in "$@"; do
  [ -e "$seed" ] && cp -r "$seed" "$corpus/"
done
dict="$(dirname "$0")/json.dict"
exec "$binary" -max_total_time="$seconds" -max_len=262144 -dict="$dict" -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$corpus"
