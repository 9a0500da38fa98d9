#!/usr/bin/env bash
# Fails when the engine or the SDK keeps a writable static that is not known to be process-wide.
# What one launch changes (settings, input, the screen, queues, stand-ins) lives in a service of
# its Runtime, so a new Runtime is a new launch and nobody keeps a list of things to reset. What
# stays static is listed below with the reason it outlives a launch. Reads the objects of a build:
#   scripts/check_launch_statics.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
# Only objects whose source still exists: a build folder keeps the objects of files that moved.
objects=$(find "$build/CMakeFiles" -path '*/engine_*.dir/*.o' -o -path '*/sdk.dir/*.o' 2>/dev/null | sort |
  while read -r o; do source="${o#*.dir/}"; [ -f "${source%.o}" ] && echo "$o"; done)
[ -n "$objects" ] || { echo "no engine or sdk objects in $build (build first)" >&2; exit 2; }

# Process-wide on purpose; one pattern a line (extended regex on the demangled name).
allowed=(
  # Every Runtime's own state hangs off these: the current one, the one before any, the id of each
  # service type and what Ref reads.
  'engine::\(anonymous namespace\)::g_runtime$'
  'engine::Runtime::current\(\)::fallback$'
  'engine::detail::'
  'serviceId<.*>\(\)::id$'
  # Ids that must never repeat in a process: a Ref or a voice of an ended launch stays stale.
  'g_lastGeneration$'
  'g_nextVoice$'
  # What the code registers before main (types, clips, sounds, bones): the same in every launch.
  'engine::Registry::instance\(\)::r$'
  'clips\(\)::all$'
  'recipes\(\)::r$'
  'bones\(\)::b$'
  'typeKey<.*>\(\)::key$'
  'resets\(\)::list$'
  # The log's sinks, added and removed by their owners (a capture lives as long as its scope).
  'engine::\(anonymous namespace\)::table\(\)::t$'
  # Values made once from constant inputs, read-only afterwards.
  '::k[A-Z][A-Za-z]*$'
  'restPose\(\)::rest$'
  'figureMeshes\(.*\)::(bare|detailed|tiny)$'
  'rebuild\(.*\)::meshes$'
  'AudioClip::named\(.*\)::(mutex|cache)$'
  # Where the running build's files are, set by the platform before any launch.
  'bakedDirOverride\(\)::dir$'
  'validatedRecordOverride\(\)::file$'
  # The wall clock's origin.
  'wallNow\(\) const::start$'
  # Declared launch values (LaunchValue sets them back in every new Runtime).
  'MixerVolumes|g_effects$|g_music$'
  # Libraries compiled into the engine (stb's PNG filter table is a plain static of its own).
  ': (stbi|bt[A-Z])|nlohmann::|DW\.ref\.|first_row_filter$'
  # The sanitizer build keeps the GL driver loaded for the whole process (SanitizedDriverPin.cpp).
  'SanitizedDriverPin\.cpp\.o: \(anonymous namespace\)::pin$'
)
pattern=$(IFS='|'; echo "${allowed[*]}")

found=$(for o in $objects; do
  nm -C --defined-only "$o" | awk '$2 ~ /^[bBdDuV]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' |
    grep -vE '^(guard variable|typeinfo|vtable|construction vtable|VTT|__|std::)' |
    sed "s|^|${o#"$build"/CMakeFiles/}: |"
done | sort -u | grep -vE "$pattern" || true)
if [ -n "$found" ]; then
  echo "Writable statics that outlive a launch (move them into a Runtime service, or list why they"
  echo "are process-wide in scripts/check_launch_statics.sh):"
  echo "$found"
  exit 1
fi
echo "no launch-wide statics in the engine or the SDK"
