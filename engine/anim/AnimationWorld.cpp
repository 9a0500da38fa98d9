/*
 * Keeps a list of enabled animators without duplicates and updates them once a frame; one removed
 * during that pass leaves a null slot, swept out afterwards.
 */
#include "engine/anim/AnimationWorld.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

void AnimationWorld::add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationWorld::remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  // Erasing here would shift later animators under the running index, and one would miss its
  // update.
  if (updating_) {
    *it = nullptr;
    hasHoles_ = true;
  } else {
    animators_.erase(it);
  }
}

size_t AnimationWorld::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationWorld::afterUpdate(World& world) {
  float dt = world.clock().deltaTime;
  updating_ = true;
  size_t n = animators_.size();  // animators enabled during the pass start next frame
  // Indexed rather than iterated, because an animator added by an update may reallocate the list.
  for (size_t i = 0; i < n; ++i)
    if (Animator* a = animators_[i]) a->update(dt);
  updating_ = false;
  if (hasHoles_) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    hasHoles_ = false;
  }
}

}  // namespace engine
