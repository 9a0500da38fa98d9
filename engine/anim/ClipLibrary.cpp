#include <cmath>

#include "engine/anim/Clip.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

// Filled by static initialisers before main; a function-local static so that it exists
// whichever object file registers first.
std::deque<Clip>& clips() {
  static std::deque<Clip> all;
  return all;
}

}  // namespace

float Clip::phaseAt(float t) const {
  if (loop) return t - std::floor(t);
  return t < 0 ? 0 : (t > 1 ? 1 : t);
}

bool ClipLibrary::add(Clip clip) {
  if (clip.name.empty() || !clip.sample) {
    Debug::LogError("Animation: a clip needs a name and a sample function ('" + clip.name + "' left out)");
    return false;
  }
  if (find(clip.name)) {
    Debug::LogError("Animation: a clip named '" + clip.name + "' is in the library already; the first stays");
    return false;
  }
  clips().push_back(std::move(clip));
  return true;
}

const std::deque<Clip>& ClipLibrary::all() { return clips(); }

const Clip* ClipLibrary::find(std::string_view name) {
  for (const Clip& c : clips())
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace engine
