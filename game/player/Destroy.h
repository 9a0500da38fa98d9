#pragma once

#include "engine/core/Component.h"

/// Removes its object `lifetime` seconds of game time after it was created.
class Destroy : public engine::Behaviour {
 public:
  float lifetime = 2;

  void Awake() override;
};
