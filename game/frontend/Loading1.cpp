/*
 * Resets the stored rope count, then waits, requests the advert and steps the bar before loading
 * the cut-scene.
 */
#include "game/frontend/Loading1.h"

#include "engine/core/TypeBuilder.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/RUZ_AdsManager.h"
#include "game/session/SceneList.h"
#include "game/session/SettingsKeys.h"

using namespace engine;

void Loading1::Start() {
  settings().setInt(keys::RopeCount, 10);
  showZero();
  StartCoroutine(Delay());
}

Routine Loading1::Delay() {
  // With this wait and three half-second steps, loading starts after about 3.5 s of game time.
  co_await WaitForSeconds{2};
  RUZ_AdsManager::ShowInterstitial(PlaceholderName::ModeSelection, "mode");
  for (int i = 0; i < 3; ++i) {
    co_await WaitForSeconds{0.5f};
    step();
  }
  LoadLevel(scenes::kCutScene);
}

SC_COMPONENT_BASED(Loading1, FakeProgressLoader) {}
