#include "game/level/LevelManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/frontend/PlayerSelectionManger.h"
#include "game/level/ListIndex.h"

using namespace engine;

void LevelManager::Start() {
  const int chosen = PlayerSelectionManger::playerNum;
  if (!level::hasEntry(players, chosen, "LevelManager", "players")) return;
  GameObject* hero = players[static_cast<size_t>(chosen)].get();
  GameObject* start = target.get();
  if (hero && start) hero->transform().setPosition(start->transform().position());
}

SC_COMPONENT(LevelManager) {
  t.field("players", &LevelManager::players);
  t.field("target", &LevelManager::target);
}
