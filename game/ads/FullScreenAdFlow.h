#pragma once

#include <memory>
#include <string>

#include "game/ads/MyAdsManager.h"

/// Steps of one format of its own around the shared close and failed-open handling; any may be
/// left empty.
struct FullScreenAdHooks {
  void (*closing)(MyAdsManager&) = nullptr;       // closed: after the slot went Idle, before the log line
  void (*closed)(MyAdsManager&) = nullptr;        // closed: after the log line
  void (*failedToOpen)(MyAdsManager&) = nullptr;  // after the slot went back to IsLoaded
};

/// The load and event state that the primary network's interstitial, rewarded video and rewarded
/// interstitial share: which of the manager's fields hold the format's state and its loaded ad,
/// and the name its log lines start with. The format keeps its own conditions and extra steps.
template <class Ad>
struct FullScreenAdFlow {
  AdViewState MyAdsManager::*state;
  std::shared_ptr<Ad> MyAdsManager::*view;
  const char* logName;  // "Interstitial ad" gives "Interstitial ad full screen content opened."

  /// Releases the ad held, marks the slot IsLoading and asks the network for a new one. Only the
  /// load in flight may fill the slot: an answer for a manager that is gone or no longer loading
  /// is destroyed. A failure or no fill goes back to Idle and runs failed (when given); an ad is
  /// kept, the slot becomes IsLoaded and loaded runs (it subscribes the ad's events).
  void load(MyAdsManager& manager, const std::string& unitId, void (*loaded)(MyAdsManager&),
            void (*failed)(MyAdsManager&) = nullptr) const;

  /// Subscribes the events of the slot's ad: opened marks it IsShowing and hides a showing
  /// banner, closed marks it Idle, a failed open marks it IsLoaded again, each followed by the
  /// format's hooks; the opened and closed log lines are written even when the manager is gone.
  /// An event of a show that has already closed or failed to open changes nothing.
  void subscribe(MyAdsManager& manager, FullScreenAdHooks hooks) const;
};

extern template struct FullScreenAdFlow<sdk::InterstitialAd>;
extern template struct FullScreenAdFlow<sdk::RewardedAd>;
extern template struct FullScreenAdFlow<sdk::RewardedInterstitialAd>;
