#pragma once

#include <span>

#include "engine/core/Math.h"

/// The short turn a blow starts with, as action games on phones give it: of the enemies in a
/// cone in front of the hero and within reach, the nearest. Only the ground plane counts.
struct AimCone {
  float range = 3.5f;           // metres from the hero
  float halfAngleDegrees = 55;  // either side of the hero's forward
  float maxHeight = 2;          // metres above or below the hero
};

/// The index in `enemies` of the one to turn to, or -1 when none stands in the cone.
int pickAimTarget(engine::Vector3 hero, engine::Vector3 forward, std::span<const engine::Vector3> enemies,
                  AimCone cone = {});
