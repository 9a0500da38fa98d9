/*
 * Holds one volume per mixer group in a plain global; get and set choose between them the same
 * way, and set clamps, so 1.5 is stored as 1.
 */
#include "engine/audio/MixerVolumes.h"

#include <algorithm>

#include "engine/core/LaunchValue.h"

namespace engine {

namespace {
float g_effects = 1;
float g_music = 1;
const LaunchValue kEffectsAtLaunch(g_effects, 1.0f);
const LaunchValue kMusicAtLaunch(g_music, 1.0f);
}  // namespace

float MixerVolumes::get(MixerGroup group) { return group == MixerGroup::Music ? g_music : g_effects; }

void MixerVolumes::set(MixerGroup group, float volume) {
  (group == MixerGroup::Music ? g_music : g_effects) = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
