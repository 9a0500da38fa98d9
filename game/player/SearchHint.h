#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// On the hint that sends the player looking for the enemies: it goes for good once an enemy
/// (an active object tagged "Target") comes within `foundWithin` metres of the hero that plays,
/// so it never lies over the fight it pointed to.
class SearchHint : public engine::Behaviour {
 public:
  /// The heroes; the first one switched on is the one that plays.
  std::vector<engine::Ref<engine::GameObject>> heroes;
  float foundWithin = 15;

  void LateUpdate() override;

  /// Whether an enemy is that near the playing hero now.
  bool enemyNear() const;
};
