#pragma once

#include "engine/core/Component.h"

/// Turns its object about its own up axis at a steady rate (the tornado's spinning part).
class Spin : public engine::Behaviour {
 public:
  float degreesPerSecond = 540;

  void Update() override;
};
