#include "game/GameStatics.h"

#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/MyAdsManager.h"
#include "game/enemies/EnemyController.h"
#include "game/frontend/PlayerSelectionManger.h"
#include "game/frontend/menuMangaer.h"
#include "game/level/LevelController.h"
#include "game/player/PlayerHealht.h"
#include "game/vehicles/myScript.h"

// One line per process-wide value; whoever adds a static to a component adds its line here.
void resetGameStatics() {
  menuMangaer::LevelNum = 0;
  PlayerSelectionManger::playerNum = 0;
  LevelController::next = false;
  LevelController::completeTimer = false;
  PlayerHealht::damagePlayer = false;
  EnemyController::carButton = false;
  myScript::inCar = false;
  AdsRemoteConfigManager::resetStatics();
  MyAdsManager::resetStatics();
}
