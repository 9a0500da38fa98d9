#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "game/ads/PlaceholderName.h"

namespace sdk {
struct FetchResponse;
}

/// The advertising rules from remote configuration: which placements may show interstitials, the
/// banner and app-open switches, the preferred network and the pause between interstitials.
/// Fetches shortly after it starts; the ad manager and the facade read its flags through Instance.
class AdsRemoteConfigManager : public engine::Behaviour {
 public:
  /// Targeting records sent with the fetch; both are empty.
  struct userAttribute {};
  struct appAttribute {};

  /// What the holder keeps for one launch, owned by the runtime: a new Runtime has no holder yet.
  struct Launch {
    /// The live configuration holder: the first one created, until it is destroyed.
    engine::Ref<AdsRemoteConfigManager> Instance;
  };
  static Launch& launch() { return engine::Runtime::current().service<Launch>(); }
  bool BannerShow = false;
  bool HideAllAds = false;
  bool OnPause = true;
  bool onComplete = true;
  bool modeselection = true;
  bool levelSelection = true;
  bool OnFailed = true;
  bool adaptiveBanner = true;
  bool appOpenAd = true;
  bool rewardedInterstitial = true;
  bool AdmobPriority = true;
  bool useNoInternetPanel = true;
  bool useAppOpenOnResume = true;
  int CapTime = 10;
  bool isInitialize = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Subscribes the apply step to the fetch-completed notification (once more per call) and
  /// requests a fetch.
  void InitilizeAndFetch();
  /// Requests a fetch of the app configuration with empty attribute records.
  static void FetchConfiguration();

  /// Whether an interstitial may be shown at the placement.
  bool CanShowInterstitialAd(PlaceholderName placement) const;
  bool isShowAdaptive(PlaceholderName placement) const;
  bool isShowRewardInterstitial(PlaceholderName placement) const;
  bool isShowAppOpen() const { return appOpenAd; }
  bool IsAdmonPriority() const { return AdmobPriority; }
  bool IsHideAd() const { return HideAllAds; }
  bool CanShowBannerAd() const { return BannerShow; }

  /// The apply step: copies the delivered values over every flag (missing keys read false, 0).
  void ApplyRemoteConfig(const sdk::FetchResponse& response);
  /// Number of fetch-completed subscriptions this holder has made and not yet dropped.
  size_t subscriptionCount() const { return subscriptions_.size(); }

 private:
  engine::Routine StartFetchAfterDelay();

  std::vector<int> subscriptions_;
};
