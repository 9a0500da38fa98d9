#pragma once

#include <span>

#include "engine/core/Math.h"

/// The short turn a blow starts with, as action games on phones give it: of the enemies in a
/// cone in front of the hero and within reach, the nearest; with nobody in the cone, the nearest
/// within close reach whichever side it stands (a fist thrown at the air while an enemy hits the
/// hero from the side turns on that enemy). Only the ground plane counts.
struct AimCone {
  float range = 3.5f;           // metres from the hero
  float halfAngleDegrees = 55;  // either side of the hero's forward
  float maxHeight = 2;          // metres above or below the hero
  float closeRange = 0;         // metres: all round the hero, when the cone is empty
};

/// The index in `enemies` of the one to turn to, or -1 when none stands in the cone.
int pickAimTarget(engine::Vector3 hero, engine::Vector3 forward, std::span<const engine::Vector3> enemies,
                  AimCone cone = {});
