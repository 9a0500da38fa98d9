#include "game/level/SoundSettings.h"

#include <string>

#include "engine/audio/MixerVolumes.h"
#include "engine/core/Debug.h"
#include "engine/store/SettingsStore.h"
#include "game/session/SettingsKeys.h"

using namespace engine;

namespace {

constexpr int kFull = 100;

// Every other key reads 0 when absent; a volume must not, or a fresh install would be silent.
float percentOf(std::string_view key) {
  int value = settings().getInt(key, kFull);
  if (value < 0 || value > kFull) {
    Debug::LogWarning("Sound: " + std::string(key) + " " + std::to_string(value) + " is outside 0..100; clamped");
    value = value < 0 ? 0 : kFull;
  }
  return static_cast<float>(value) / kFull;
}

}  // namespace

void applySoundSettings() {
  MixerVolumes::set(MixerGroup::Music, percentOf(keys::MusicVolume));
  MixerVolumes::set(MixerGroup::Effects, percentOf(keys::EffectsVolume));
}
