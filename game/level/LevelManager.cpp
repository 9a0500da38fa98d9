#include "game/level/LevelManager.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/level/ListIndex.h"
#include "game/player/follow.h"
#include "game/session/Session.h"

using namespace engine;

// A follow camera keeps the offset from the hero that it measures before the first frame, and
// whether it measures before or after this move depends on which of the two starts first (the
// camera is switched on with the hero, by the level controller). So whatever follows the hero is
// shifted with it: the offset is the one it was placed with, however far the start point lies.
void LevelManager::Start() {
  const int chosen = session().playerNum;
  if (!level::hasEntry(players, chosen, "LevelManager", "players")) return;
  GameObject* hero = players[static_cast<size_t>(chosen)].get();
  GameObject* start = target.get();
  if (!hero || !start) return;
  const Vector3 shift = start->transform().position() - hero->transform().position();
  hero->transform().setPosition(start->transform().position());
  for (follow* f : gameObject().world().findObjectsOfType<follow>(true))
    if (f->player.get() == hero) f->transform().setPosition(f->transform().position() + shift);
}

SC_COMPONENT(LevelManager) {
  t.field("players", &LevelManager::players);
  t.field("target", &LevelManager::target);
}
