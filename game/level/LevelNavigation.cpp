/*
 * Records the requested scene index and counts and logs interstitial requests, without loading a
 * scene or showing an advertisement.
 */
#include "game/level/LevelNavigation.h"

#include "engine/core/Debug.h"

namespace level {
void loadScene(int index) { g_lastLoad = index; }
void showInterstitial(AdPlacement placement, const std::string& sceneName) {
  ++g_interstitials;
  engine::Debug::Log("interstitial " + std::to_string(static_cast<int>(placement)) + " " + sceneName);
}
void checkNetworkConnection() {}
}  // namespace level
