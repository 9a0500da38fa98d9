#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class Animator;

/// Updates every enabled Animator of a world once a frame, after Update, delayed calls and
/// routines (so parameters set there count this frame) and before LateUpdate.
class AnimationWorld : public WorldSystem {
 public:
  explicit AnimationWorld(World&) {}

  void add(Animator& animator);
  /// Safe while the animators are being updated (an OnAnimatorMove may switch objects off).
  void remove(Animator& animator);
  size_t animatorCount() const;

  void afterUpdate(World& world) override;

 private:
  std::vector<Animator*> animators_;
  bool updating_ = false;
  bool hasHoles_ = false;
};

}  // namespace engine
