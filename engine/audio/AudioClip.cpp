#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <future>
#include <mutex>

#include "engine/core/Debug.h"

namespace engine {

// A rate below 1 is raised to 1, which keeps length() from dividing by zero.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(std::max(1, sampleRate)) {}

float AudioClip::peak() const {
  float p = 0;
  for (float s : samples_) p = std::max(p, std::fabs(s));
  return p;
}

namespace {

// Filled by static initialisers before main, read-only afterwards; a function-local static so
// that it exists whichever object file registers first.
struct Recipes {
  // Kept beside the map because the map sorts by name and would lose the order of registration.
  std::vector<std::string> names;
  std::map<std::string, AudioClip::Recipe, std::less<>> byName;
};

Recipes& recipes() {
  static Recipes r;
  return r;
}

}  // namespace

bool AudioClip::registerBuiltIn(std::string name, Recipe recipe) {
  Recipes& r = recipes();
  if (name.empty() || !recipe) {
    Debug::LogError("Audio: a built-in clip needs a name and a recipe ('" + name + "' ignored)");
    return false;
  }
  if (r.byName.contains(name)) {
    Debug::LogError("Audio: a built-in clip named '" + name + "' is registered already; the first stays");
    return false;
  }
  r.byName.emplace(name, recipe);
  // The move comes last, since the map needs its own copy of the name first.
  r.names.push_back(std::move(name));
  return true;
}

const std::vector<std::string>& AudioClip::builtInNames() { return recipes().names; }

bool AudioClip::isBuiltIn(std::string_view name) { return recipes().byName.contains(name); }

std::vector<float> synthesiseClip(std::string_view name, int sampleRate) {
  const auto& byName = recipes().byName;
  auto it = byName.find(name);
  return it == byName.end() ? std::vector<float>{} : it->second(sampleRate);
}

// Each clip is made once, by whoever asks first; the lock is not held while it is made (a music
// loop takes tens of milliseconds), so a clip made on a loading thread holds up only those who
// want that very clip, and they wait for it rather than making it again.
AudioClipPtr AudioClip::named(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_future<AudioClipPtr>, std::less<>> cache;
  if (!isBuiltIn(name)) {
    Debug::LogError("Audio: no built-in clip named '" + std::string(name) + "'");
    return nullptr;
  }
  std::promise<AudioClipPtr> making;
  std::shared_future<AudioClipPtr> clip;
  bool mine = false;
  {
    std::lock_guard lock(mutex);
    auto it = cache.find(name);
    if (it != cache.end()) {
      clip = it->second;
    } else {
      clip = making.get_future().share();
      cache.emplace(std::string(name), clip);
      mine = true;
    }
  }
  if (mine) making.set_value(std::make_shared<const AudioClip>(std::string(name), synthesiseClip(name, kSampleRate)));
  return clip.get();
}

}  // namespace engine
