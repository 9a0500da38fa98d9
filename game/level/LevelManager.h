#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Puts the chosen hero at the level's start point before the first frame.
class LevelManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> players;
  engine::Ref<engine::GameObject> target;

  /// Moves players[playerNum] to target; an index the list lacks is logged and nothing moves.
  void Start() override;
};
