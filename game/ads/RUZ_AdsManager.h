#pragma once

#include <functional>
#include <string>

#include "game/ads/PlaceholderName.h"

/// The ad facade game scripts call. It checks the connection, applies the placement rules and
/// remote switches, finds the ad manager, logs and forwards. It keeps no state; every call
/// re-reads the connection, the configuration holder and the manager. Failures are logged only.
class RUZ_AdsManager {
 public:
  RUZ_AdsManager() = delete;

  /// An interstitial at the placement if its rule allows one; a refused placement asks for the
  /// banner instead (unless all ads are hidden). SceneName only appears in the log line.
  static void ShowInterstitial(PlaceholderName sequenceID, const std::string& SceneName);
  /// The banner, when the remote configuration allows it.
  static void ShowBanner();
  /// A rewarded ad; rewardedFuction runs once when the player has earned the reward.
  static void ShowRewardedVideo(std::function<void()> rewardedFuction);
  /// The loaded rewarded interstitial (or a load when none is loaded); rewardedFuction runs on
  /// reward, SkipFunction when the ad ends without one.
  static void ShowRewardedInterstitial(std::function<void()> rewardedFuction, std::function<void()> SkipFunction);
};
