#pragma once

#include "engine/core/Component.h"

/// On every traffic car: the tornado (the object named "Tornado") catches the car, carries it
/// spinning under "Rotate ", stops its route and removes it four seconds later.
class TornadoScript : public engine::Behaviour {
 public:
  static constexpr float kCarriedSeconds = 4;

  void OnTriggerEnter(engine::Collider& other) override;
  /// The reaction to another object entering the car's trigger.
  void onContact(engine::GameObject& other);
};
