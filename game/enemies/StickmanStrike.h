#pragma once

#include "engine/core/Component.h"

/// The stickman's fist while a strike lands: shown for a moment by the stickman's attack, it hurts
/// the hero it touches the way a melee blow does (one point, the blood overlay). Hidden otherwise.
class StickmanStrike : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  /// A contact with `other`, as the trigger reports it.
  void onContact(engine::GameObject& other);
};
