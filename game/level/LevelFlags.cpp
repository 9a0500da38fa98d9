/*
 * Overwrites the session's level and hero choice, each only when given.
 */
#include "game/level/LevelFlags.h"

#include "game/session/Session.h"

void applyLevelFlags(std::optional<int> level, std::optional<int> character) {
  if (level) session().LevelNum = *level;
  if (character) session().playerNum = *character;
}
