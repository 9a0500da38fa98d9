/*
 * Counts the ad facade's missing-manager warnings and, for the lifetime of an object, installs ad
 * rules in which at most one placement is open.
 */
#include "tests/level/LevelTestSupport.h"

#include "game/ads/AdsRemoteConfigManager.h"

namespace leveltest {

int requestsWithoutManager(const engine::LogCapture& log) { return log.count("Instance Not Found !"); }

OnlyPlacement::OnlyPlacement(engine::World& world, PlaceholderName open) {
  auto& rules = world.createDormant("AdRules").addComponent<AdsRemoteConfigManager>();
  rules.OnPause = open == PlaceholderName::OnPause;
  rules.onComplete = open == PlaceholderName::OnComplete;
  rules.modeselection = open == PlaceholderName::ModeSelection;
  rules.levelSelection = open == PlaceholderName::LevelSelection;
  rules.OnFailed = open == PlaceholderName::OnFailed;
  AdsRemoteConfigManager::launch().Instance = &rules;
}

// The world owns the rules component, so only the launch's shared reference to it is cleared.
OnlyPlacement::~OnlyPlacement() { AdsRemoteConfigManager::launch().Instance.reset(); }

}  // namespace leveltest
