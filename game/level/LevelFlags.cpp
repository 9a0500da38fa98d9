/*
 * Copies each given index into the static that LevelController::Start reads, so it must run before
 * that.
 */
#include "game/level/LevelFlags.h"

#include "game/frontend/PlayerSelectionManger.h"
#include "game/frontend/menuMangaer.h"

void applyLevelFlags(std::optional<int> level, std::optional<int> character) {
  if (level) menuMangaer::LevelNum = *level;
  if (character) PlayerSelectionManger::playerNum = *character;
}
