/*
 * Keeps a cache of animator controllers keyed by name. A lookup answers from the cache, or turns
 * the name into a path below the current folder, loads it and stores the result, success or
 * failure. Each entry records whether it came from a file, which decides what survives a change of
 * folder.
 */
#include "engine/anim/AnimatorControllerLibrary.h"

#include <cstdlib>

#include "engine/core/Runtime.h"

namespace engine {

AnimatorControllerLibrary& AnimatorControllerLibrary::instance() {
  return Runtime::current().service<AnimatorControllerLibrary>();
}

AnimatorControllerLibrary::AnimatorControllerLibrary() {
  const char* assets = std::getenv("SC_ASSET_DIR");
  dir_ = (assets && *assets) ? std::filesystem::path(assets) / "animators" : std::filesystem::path("assets/animators");
}

void AnimatorControllerLibrary::setDirectory(std::filesystem::path dir) {
  dir_ = std::move(dir);
  // Entries that came from files belong to the old folder; added ones stay.
  for (auto it = entries_.begin(); it != entries_.end();) it = it->second.fromFile ? entries_.erase(it) : std::next(it);
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::get(std::string_view name, std::string& error) {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    Entry e;
    e.fromFile = true;
    // The name has to be a single path component: "ui/hero" is refused without reading a file, and
    // the refusal is cached like a failed load.
    bool safeName = !name.empty() && name.find('/') == std::string_view::npos &&
                    name.find('\\') == std::string_view::npos && name != "." && name != "..";
    if (safeName)
      e.controller = AnimatorController::loadFile(dir_ / (std::string(name) + ".json"), e.error);
    else
      e.error = "'" + std::string(name) + "' is not a controller name";
    it = entries_.emplace(std::string(name), std::move(e)).first;
  }
  // A successful entry has an empty error, so this also wipes a message left in the caller's
  // string.
  error = it->second.error;
  return it->second.controller;
}

void AnimatorControllerLibrary::add(std::string name, std::shared_ptr<const AnimatorController> controller) {
  // Replaces an entry of the same name, including a remembered failure.
  entries_[std::move(name)] = Entry{std::move(controller), {}, false};
}

void AnimatorControllerLibrary::clear() { entries_.clear(); }

}  // namespace engine
