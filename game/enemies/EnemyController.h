#pragma once

#include "engine/core/Component.h"

/// The melee enemy. Only the flag the hero's health reads lives here so far; the chase and the
/// punches come with the enemies.
class EnemyController : public engine::Behaviour {
 public:
  /// Raised when the hero has just got into a car, one flag for all melee enemies.
  static inline bool carButton = false;
};
