#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/Debug.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(std::max(1, sampleRate)) {}

float AudioClip::peak() const {
  float p = 0;
  for (float s : samples_) p = std::max(p, std::fabs(s));
  return p;
}

const std::vector<std::string>& AudioClip::builtInNames() {
  static const std::vector<std::string> names = {"coin", "button", "timerBeep", "hit", "tornado", "inCar"};
  return names;
}

bool AudioClip::isBuiltIn(std::string_view name) {
  const auto& names = builtInNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

AudioClipPtr AudioClip::named(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, AudioClipPtr, std::less<>> cache;
  if (!isBuiltIn(name)) {
    Debug::LogError("Audio: no built-in clip named '" + std::string(name) + "'");
    return nullptr;
  }
  std::lock_guard lock(mutex);
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto clip = std::make_shared<const AudioClip>(std::string(name), synthesiseClip(name, kSampleRate));
  cache.emplace(std::string(name), clip);
  return clip;
}

}  // namespace engine
