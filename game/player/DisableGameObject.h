#pragma once

#include "engine/core/Component.h"

/// Switches its object off `wait` seconds of game time after each time it is switched on.
class DisableGameObject : public engine::Behaviour {
 public:
  float wait = 3;

  void OnEnable() override;
  void DisableAfterTime();
};
