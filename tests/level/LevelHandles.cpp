/*
 * Finds a level's targets by tag instead of from the handle list, which it empties because its
 * pointers are about to dangle.
 */
#include "tests/level/LevelHandles.h"

#include "engine/core/Objects.h"

namespace leveltest {

void LevelHandles::clearTargets() {
  const std::vector<engine::GameObject*> active = world.findGameObjectsWithTag("Target");
  for (auto* t : active) engine::destroy(t);
  targets.clear();
}

}  // namespace leveltest
