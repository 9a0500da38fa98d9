#include <cmath>

#include "engine/anim/Clip.h"
#include "engine/anim/StickmanClips.h"

namespace engine {

float Clip::phaseAt(float t) const {
  if (loop) return t - std::floor(t);
  return t < 0 ? 0 : (t > 1 ? 1 : t);
}

const std::vector<Clip>& ClipLibrary::all() {
  static const std::vector<Clip> clips = stickmanClips();
  return clips;
}

const Clip* ClipLibrary::find(std::string_view name) {
  for (const Clip& c : all())
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace engine
