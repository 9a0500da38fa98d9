#pragma once

#include "engine/core/Math.h"

/// A wire sphere the debug overlay draws around an enemy; nothing reads it during play.
struct DebugSphere {
  engine::Vector3 center;
  float radius = 0;
  engine::Color color;
};
