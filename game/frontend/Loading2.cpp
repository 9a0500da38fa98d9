/*
 * Stores a rope count of 10 whatever was left before, then steps the bar for about 3 s and loads
 * the level.
 */
#include "game/frontend/Loading2.h"

#include "engine/core/TypeBuilder.h"
#include "engine/store/SettingsStore.h"
#include "game/session/SceneList.h"
#include "game/session/SettingsKeys.h"

using namespace engine;

void Loading2::Start() {
  settings().setInt(keys::RopeCount, 10);
  showZero();
  StartCoroutine(Delay());
}

Routine Loading2::Delay() {
  for (int i = 0; i < 3; ++i) {
    co_await WaitForSeconds{1};
    step();
  }
  LoadLevel(scenes::kLevel);
}

SC_COMPONENT_BASED(Loading2, FakeProgressLoader) {}
