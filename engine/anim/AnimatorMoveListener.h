#pragma once

namespace engine {

/// Implemented by a behaviour that moves its object from the animation itself. When an enabled
/// component on the animator's object implements it, the animator calls OnAnimatorMove once per
/// frame after evaluating (read deltaPosition/deltaRotation there) and does not move the object.
class AnimatorMoveListener {
 public:
  virtual ~AnimatorMoveListener() = default;
  virtual void OnAnimatorMove() = 0;
};

}  // namespace engine
