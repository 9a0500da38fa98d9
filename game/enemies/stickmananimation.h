#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

/// Turns the stickman's requests into animator parameters; each call sets one parameter.
class stickmananimation : public engine::Behaviour {
 public:
  /// The animator on the same object, fetched when the component is created.
  engine::Ref<engine::Animator> Anim;

  void Awake() override;

  /// Boolean "Walk".
  void Walk(bool walk);
  /// Boolean "Run".
  void Run(bool run);
  /// Boolean "Laugh" (the dying animation).
  void Laugh(bool laugh);
  /// Fires the trigger "Attack".
  void Attack();
  /// Boolean "Hit".
  void Hit(bool hit);
  /// Boolean "Death".
  void Death(bool death);
};
