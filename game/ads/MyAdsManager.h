#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdEnums.h"
#include "game/ads/MyAdsManagerUI.h"
#include "sdk/ads/PrimaryNetwork.h"
#include "sdk/ads/SecondaryTypes.h"

class AdsRemoteConfigManager;

/// An action handed to the manager: run once when the player has earned a reward, or when an ad
/// ends without one. An action that touches a component should hold a Ref to it, not a pointer.
using AdAction = std::function<void()>;

/// The one ad manager of the process. It lives on an object that survives scene changes, picks
/// its unit identifiers by build mode and device memory, initialises the primary network and
/// loads every format in a timed order, serves banner, app-open, interstitial, rewarded video and
/// rewarded interstitial ads, and listens to the secondary network. Game scripts reach it through
/// RUZ_AdsManager, and directly only for CheckNetworkConnection and IsRewardedInterstitialAdReady.
class MyAdsManager : public engine::Behaviour,
                     public sdk::InitializationListener,
                     public sdk::LoadListener,
                     public sdk::ShowListener {
 public:
  /// What the manager keeps for one launch, owned by the runtime so that a new Runtime starts
  /// with no manager, no pending reward or skip and no memory tier.
  struct Launch {
    AdAction onRewardedVideoAdsCompleteAction;
    AdAction onRewardedInterstitialCompleteAction;
    AdAction onRewardedInterstitialSkipAction;
    engine::Ref<MyAdsManager> instance;
    bool AdsForTwoGB = false;
    bool AdsForThreeGB = false;
    bool AdsForAboveThreeGB = false;
    bool AdsForAboveFourGB = false;
  };
  static Launch& launch() { return engine::Runtime::current().service<Launch>(); }
  bool adsStopInput = false;
  AdPriority adPriority = AdPriority::Admob;
  MyAdsManagerUI UI;
  AdType adType = AdType::TestAds;
  std::string admobOpenAppAdsId;
  std::string admobBannerId;
  std::string admobRewardedId;
  std::string admobInterstitialId;
  std::string admobRewardedInterstitialId;
  std::shared_ptr<sdk::InterstitialAd> admobInterstitialView;
  std::shared_ptr<sdk::BannerView> admobBannerView;
  std::shared_ptr<sdk::RewardedAd> admobRewardVideoView;
  std::shared_ptr<sdk::RewardedInterstitialAd> rewardedInterstitialView;
  std::shared_ptr<sdk::AppOpenAd> admobOpenAppView;
  AdViewState admobBannerViewState = AdViewState::Idle;
  AdViewState admobRewardedViewState = AdViewState::Idle;
  AdViewState rewardedInterstitialViewState = AdViewState::Idle;
  AdViewState admobInterstitialViewState = AdViewState::Idle;
  AdViewState admobOpenAppViewState = AdViewState::Idle;
  bool isAdmobInitialized = false;
  engine::Ref<engine::GameObject> simpleBanner;
  sdk::ScreenOrientation appOpenOrientation = sdk::ScreenOrientation::LandscapeLeft;
  std::string appOpenId_Three_Gb;
  sdk::AdPosition bannerPosition = sdk::AdPosition::Top;
  std::string admobBannerId_Two_Gb;
  std::string admobBannerId_Three_Gb;
  std::string admobInterstitialId_Two_Gb;
  std::string admobInterstitialId_Three_Gb;
  std::string admobRewardedInterstitialId_Three_Gb;
  std::string rewardedVideoId;
  std::string unityId;
  std::string unityInterstitalId;
  std::string unityRewardedId;
  bool appOpenFlag = false;
  int cappingTime = 10;
  bool isShowInterNow = true;
  /// A secondary-network show was started and has not ended yet.
  bool unityAdShowing = false;
  /// An interstitial load asked for while offline waits for the network to come back.
  bool interstitialReloadWaiting = false;
  bool isRewardedInterstitialGranted = false;
  /// Counts rewarded shows begun; a clean-up left by an earlier show does not touch a later one's actions.
  uint64_t rewardedShowNumber = 0;
  /// The rewarded show whose close last emptied the video's slot; its late rewards pay nothing.
  uint64_t rewardedVideoClearedShow = 0;
  engine::WaitForSecondsRealtime delay_0_2{0.2f};
  engine::WaitForSecondsRealtime delay_0_6{0.6f};
  int unityInterstitialLoadCount = 0;
  int unityVideoLoadCount = 0;

  // Life ------------------------------------------------------------------------------------
  /// The live manager; when none is set it looks for one in the loaded scenes (and keeps that one
  /// across scene changes). May be nullptr.
  static MyAdsManager* Instance();
  /// Single-instance rule (a second manager destroys its own object), then the memory tier.
  void Awake() override;
  /// Starts the start sequence.
  void Start() override;
  void OnDestroy() override;

  bool IsInternetAvailable() const;
  /// Starts a network watch when the configuration's "UseNoInternetPanel" is on.
  void CheckNetworkConnection();
  void ResumeInput() { adsStopInput = false; }
  /// Chooses the unit identifiers in use from adType and the memory tier.
  void SetAdIds();
  /// Sets the four memory-tier flags from adType and the device's total memory.
  void SetMemoryTier();
  /// Initialises the primary network when reachable and not hidden by configuration.
  void InitializeAds();

  // Banner ----------------------------------------------------------------------------------
  /// Loads the banner when Idle, shows it when IsLoaded; nothing otherwise or when offline.
  void RequestAndShowAdmobBanner();
  void HideAdmobBanner();

  // App-open --------------------------------------------------------------------------------
  /// Loads an app-open ad when reachable, allowed by configuration and on the upper memory tier.
  void RequestAndShowOpenAppAd();
  void LoadAppOpenAd();
  void ShowOpenAppAdIfAvailable();
  void OnAppStateChanged(sdk::AppState state);
  void DisableAppOpenLoading();

  // Interstitial ----------------------------------------------------------------------------
  /// Loads a primary interstitial when reachable and Idle; asked while offline, it loads once the
  /// network is back.
  void RequestAdmobInterstitial();
  /// True while an interstitial or rewarded ad of either network is on screen; no other one
  /// starts meanwhile.
  bool fullScreenAdShowing() const;
  bool IsInterstitialSAdsAvailable() const;
  /// Shows an interstitial from the preferred network now, unless the capping pause runs.
  void ShowInterstitialAds();
  engine::Routine CappingTimeDelay();

  // Rewarded --------------------------------------------------------------------------------
  /// Shows the best rewarded source; rewardedFuction runs when it pays. OnclainBtnAction and
  /// OnskipVideo are accepted and never run.
  void ShowRewardedVideo(AdAction rewardedFuction, AdAction OnclainBtnAction, AdAction OnskipVideo);
  void ShowRewardedVideo();
  void RequestRewardedVideo();
  bool IsAdmobRewardedVideoAvailable() const;
  /// Shows the loaded rewarded interstitial with its reward and skip actions, or starts a load.
  void ShowRewardedInterstitialAd(AdAction RewardFuction, AdAction skipFunction);
  void ShowRewardedInterstitialAd();
  void RequestAdmobRewardedInterstitial();
  bool IsRewardedInterstitialAdReady() const;

  // Secondary network -----------------------------------------------------------------------
  void InitUnityAds();
  void loadUnityInterstitial();
  void loadUnityRewardedVideo();
  bool isUnityInterstitialReady() const;
  bool isUnityVideoReady() const;
  void ShowUnityInterstitial();
  void ShowUnityRewardedVideo();
  void OnInitializationComplete() override;
  void OnInitializationFailed(sdk::InitializationError error, const std::string& message) override;
  void OnUnityAdsAdLoaded(const std::string& placementId) override;
  void OnUnityAdsFailedToLoad(const std::string& placementId, sdk::LoadError error,
                              const std::string& message) override;
  void OnUnityAdsShowFailure(const std::string& placementId, sdk::ShowError error, const std::string& message) override;
  void OnUnityAdsShowStart(const std::string& placementId) override;
  void OnUnityAdsShowClick(const std::string& placementId) override;
  void OnUnityAdsShowComplete(const std::string& placementId, sdk::ShowCompletionState state) override;

  // Routines, public so tests and scripts can see them run.
  engine::Routine StartSequence();
  engine::Routine LoadingSequence();
  engine::Routine NetworkConnection();
  engine::Routine ReloadInterstitialWhenOnline();
  engine::Routine loadAdsAfterInternet();
  engine::Routine UnityLoadSequence();
  engine::Routine RewardHandOver(float delay);
  engine::Routine ClearRewardedVideoAction(float delay);
  engine::Routine RewardedInterstitialComplete(float delay);
  engine::Routine RewardedInterstitialSkip(float delay);
  engine::Routine ClearRewardedInterstitialActions(float delay);

 private:
  static AdsRemoteConfigManager* config();
  void OnAdmobInitialized();
  void OnAdmobInitializedAfterInternet();

  void LoadAdmobBanner();
  void ShowAdmobBanner();
  void SubscribeBannerEvents();
  void ShowAdmobInterstitial();
  void SubscribeInterstitialEvents();
  void SubscribeAppOpenEvents();
  void ShowAdmobRewardedVideo();
  void SubscribeRewardedVideoEvents();
  void LoadRewardedInterstitial();
  void SubscribeRewardedInterstitialEvents();
  void RewardedInterstitialFallback(AdAction rewardedFuction);

  int appStateSubscription_ = 0;
};
