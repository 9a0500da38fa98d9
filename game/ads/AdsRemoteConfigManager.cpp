/*
 * Fetches the advertising switches from remote configuration and answers whether a placement may
 * show an ad. Awake publishes the holder in the launch record, Start waits briefly, then
 * subscribes and fetches, and each completed fetch overwrites the fields that the query methods
 * read. Until the first fetch completes, those methods answer from the defaults in the class.
 * OnDestroy drops the subscriptions.
 */
#include "game/ads/AdsRemoteConfigManager.h"

#include "engine/core/TypeBuilder.h"
#include "sdk/remoteconfig/RemoteConfig.h"

// The first holder keeps the slot. A later one stays alive and fetches into its own fields, but
// readers that go through Instance do not see them.
void AdsRemoteConfigManager::Awake() {
  if (!launch().Instance) launch().Instance = this;
}

void AdsRemoteConfigManager::Start() { StartCoroutine(StartFetchAfterDelay()); }

engine::Routine AdsRemoteConfigManager::StartFetchAfterDelay() {
  // Real time, so the fetch still starts when the time scale is 0.
  co_await engine::WaitForSecondsRealtime{0.2f};
  InitilizeAndFetch();
}

void AdsRemoteConfigManager::InitilizeAndFetch() {
  // The listener can outlive this component, so it holds a Ref and checks it instead of capturing
  // this.
  engine::Ref<AdsRemoteConfigManager> self(this);
  subscriptions_.push_back(
      sdk::RemoteConfig::instance().addFetchCompletedListener([self](const sdk::FetchResponse& response) {
        if (auto* holder = self.get()) holder->ApplyRemoteConfig(response);
      }));
  // Requested after subscribing, so that even an answer that comes at once finds the listener in
  // place.
  FetchConfiguration();
}

void AdsRemoteConfigManager::FetchConfiguration() {
  sdk::RemoteConfig::instance().fetchConfigs(userAttribute{}, appAttribute{});
}

// The response argument is ignored; values come from the RemoteConfig singleton.
void AdsRemoteConfigManager::ApplyRemoteConfig(const sdk::FetchResponse&) {
  const sdk::RemoteConfig& rc = sdk::RemoteConfig::instance();
  // MyAdsManager's network watch reads this to decide whether it must fetch again once the device
  // is online.
  isInitialize = true;
  BannerShow = rc.getBool("BannerShow", false);
  HideAllAds = rc.getBool("HideAllAds", false);
  OnPause = rc.getBool("OnPause", false);
  onComplete = rc.getBool("OnComplete", false);
  modeselection = rc.getBool("ModeSelection", false);
  levelSelection = rc.getBool("LevelSelection", false);
  OnFailed = rc.getBool("OnFailed", false);
  adaptiveBanner = rc.getBool("AdaptiveBanner", false);
  appOpenAd = rc.getBool("AppOpenAd", false);
  rewardedInterstitial = rc.getBool("RewardedInterstitial", false);
  AdmobPriority = rc.getBool("AdmobPriority", false);
  useNoInternetPanel = rc.getBool("UseNoInternetPanel", false);
  useAppOpenOnResume = rc.getBool("UseAppOpenOnResume", false);
  // The fallback differs from the field's default: CapTime is 10 before any fetch, but 0 after one
  // that lacks the key.
  CapTime = rc.getInt("CappingTime", 0);
}

void AdsRemoteConfigManager::OnDestroy() {
  // Every subscription goes, not just one: a notification must never reach a destroyed holder.
  for (int id : subscriptions_) sdk::RemoteConfig::instance().removeFetchCompletedListener(id);
  subscriptions_.clear();
}

// Looks only at the placement's own switch. HideAllAds is not consulted, so a caller must ask
// IsHideAd as well.
bool AdsRemoteConfigManager::CanShowInterstitialAd(PlaceholderName placement) const {
  switch (placement) {
    case PlaceholderName::MainMenu:
      return OnFailed;
    case PlaceholderName::ModeSelection:
      return modeselection;
    case PlaceholderName::LevelSelection:
      return levelSelection;
    case PlaceholderName::OnComplete:
      return onComplete;
    case PlaceholderName::OnPause:
      return OnPause;
    case PlaceholderName::OnFailed:
      return OnFailed;
    // Placements without an interstitial switch are allowed, for example adaptiveBanner.
    default:
      return true;
  }
}

bool AdsRemoteConfigManager::isShowAdaptive(PlaceholderName placement) const {
  return placement == PlaceholderName::adaptiveBanner ? adaptiveBanner : true;
}

bool AdsRemoteConfigManager::isShowRewardInterstitial(PlaceholderName placement) const {
  return placement == PlaceholderName::RewardedInterstital ? rewardedInterstitial : true;
}

// These names follow the fields, not the remote keys: the pause is "CapTime" here but
// "CappingTime" in ApplyRemoteConfig.
SC_COMPONENT(AdsRemoteConfigManager) {
  t.field("BannerShow", &AdsRemoteConfigManager::BannerShow);
  t.field("HideAllAds", &AdsRemoteConfigManager::HideAllAds);
  t.field("OnPause", &AdsRemoteConfigManager::OnPause);
  t.field("onComplete", &AdsRemoteConfigManager::onComplete);
  t.field("modeselection", &AdsRemoteConfigManager::modeselection);
  t.field("levelSelection", &AdsRemoteConfigManager::levelSelection);
  t.field("OnFailed", &AdsRemoteConfigManager::OnFailed);
  t.field("adaptiveBanner", &AdsRemoteConfigManager::adaptiveBanner);
  t.field("appOpenAd", &AdsRemoteConfigManager::appOpenAd);
  t.field("rewardedInterstitial", &AdsRemoteConfigManager::rewardedInterstitial);
  t.field("AdmobPriority", &AdsRemoteConfigManager::AdmobPriority);
  t.field("useNoInternetPanel", &AdsRemoteConfigManager::useNoInternetPanel);
  t.field("useAppOpenOnResume", &AdsRemoteConfigManager::useAppOpenOnResume);
  t.field("CapTime", &AdsRemoteConfigManager::CapTime);
  t.field("isInitialize", &AdsRemoteConfigManager::isInitialize);
  t.method("InitilizeAndFetch", &AdsRemoteConfigManager::InitilizeAndFetch);
}
