#pragma once

#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/level/LevelController.h"
#include "game/level/Timer.h"
#include "game/player/PlayerHealht.h"

namespace leveltest {

/// The pieces of a level a test looks at, whether the level was built in code or loaded.
struct LevelHandles {
  explicit LevelHandles(engine::World& w) : world(w) {}

  engine::World& world;
  LevelController* controller = nullptr;
  Timer* timer = nullptr;
  PlayerHealht* health = nullptr;  // on the first hero
  std::vector<engine::GameObject*> levels, objectives, normal, hard, vivive, heroes, heroButtons, selection,
      targets;
  engine::GameObject *pausePanel = nullptr, *successPanel = nullptr, *levelComplete = nullptr,
                     *overPanel = nullptr, *gameOverPanel = nullptr, *blood = nullptr;
  engine::Text *coinsGet = nullptr, *totalEnemies = nullptr, *displayScore = nullptr, *coinText = nullptr,
               *timerText = nullptr;
  engine::Image* healthBar = nullptr;

  /// Destroys every active target at the end of this frame, as defeated enemies go.
  void clearTargets();
};

}  // namespace leveltest
