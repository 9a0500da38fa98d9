#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Collider;
}  // namespace engine

/// A drivable car's coin pickup: the hero's own triggers are off while driving, so the car
/// collects. A coin counts when the car has passed through it, not when it first touches.
class CarCOllectCoin : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> Coin;

  void OnTriggerExit(engine::Collider& other) override;
  /// The car's contact with other ended.
  void onExit(engine::GameObject& other);
};
