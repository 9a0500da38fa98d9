#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Puts the chosen hero at the level's start point before the first frame, and what follows the
/// hero along with it.
class LevelManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> players;
  engine::Ref<engine::GameObject> target;

  /// Moves players[playerNum] to target, and every `follow` of that hero by as much; an index the
  /// list lacks is logged and nothing moves.
  void Start() override;
};
