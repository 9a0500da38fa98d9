/*
 * Turns a game script's ad request into a call on MyAdsManager, or drops it at the first check
 * that fails. The connection comes first, then the remote configuration where an entry point
 * consults it, then the manager lookup, so an offline call returns without a log line. Callers get
 * no result back, and the manager can still refuse a request forwarded to it.
 */
#include "game/ads/RUZ_AdsManager.h"

#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/MyAdsManager.h"

using engine::Debug;

namespace {
bool noConnection() { return engine::platform().internetReachability() == engine::NetworkReachability::NotReachable; }
}  // namespace

void RUZ_AdsManager::ShowInterstitial(PlaceholderName sequenceID, const std::string& SceneName) {
  if (noConnection()) return;
  AdsRemoteConfigManager* holder = AdsRemoteConfigManager::launch().Instance.get();
  // A missing holder skips the placement rules and lets the request go on, whereas
  // ShowRewardedVideo refuses without one.
  if (holder && !holder->CanShowInterstitialAd(sequenceID)) {
    if (!holder->HideAllAds) ShowBanner();
    return;
  }
  MyAdsManager* manager = MyAdsManager::Instance();
  if (!manager) {
    Debug::LogWarning("Instance Not Found !");
    return;
  }
  if (!manager->IsInterstitialSAdsAvailable()) {
    Debug::Log("interstitial not availabile");
    return;
  }
  Debug::Log("Show Ad Called ----------> Sequence ID : " + placeholderNameText(sequenceID) + " | Scene : " + SceneName);
  // May still show nothing: the manager ignores the call during its capping pause or while another
  // full-screen ad is up.
  manager->ShowInterstitialAds();
}

void RUZ_AdsManager::ShowBanner() {
  if (noConnection()) return;
  if (AdsRemoteConfigManager* holder = AdsRemoteConfigManager::launch().Instance.get()) {
    if (!holder->BannerShow || holder->HideAllAds) return;
  }
  MyAdsManager* manager = MyAdsManager::Instance();
  if (!manager) {
    Debug::LogWarning("Ads Instance Not Found !");
    return;
  }
  Debug::Log("Show Banner Called ---------->");
  manager->RequestAndShowAdmobBanner();
}

void RUZ_AdsManager::ShowRewardedVideo(std::function<void()> rewardedFuction) {
  if (noConnection()) return;
  AdsRemoteConfigManager* holder = AdsRemoteConfigManager::launch().Instance.get();
  if (!holder) {
    // Whether ads are hidden cannot be told without the holder; refuse rather than guess.
    Debug::LogWarning("RUZ_AdsManager: no AdsRemoteConfigManager; the rewarded video is not shown");
    return;
  }
  if (holder->HideAllAds) return;
  MyAdsManager* manager = MyAdsManager::Instance();
  if (!manager) {
    Debug::LogWarning("Ads Instance Not Found !");
    return;
  }
  // The manager ignores the last two actions, so a caller never hears that no reward came.
  manager->ShowRewardedVideo(std::move(rewardedFuction), nullptr, nullptr);
}

void RUZ_AdsManager::ShowRewardedInterstitial(std::function<void()> rewardedFuction,
                                              std::function<void()> SkipFunction) {
  if (noConnection()) return;
  MyAdsManager* manager = MyAdsManager::Instance();
  if (!manager) {
    Debug::LogWarning("Ads Instance Not Found !");
    return;
  }
  // With no ad loaded, the manager only requests a load and drops both actions, so neither runs
  // later.
  manager->ShowRewardedInterstitialAd(std::move(rewardedFuction), std::move(SkipFunction));
}
