// The secondary network as MyAdsManager uses it: initialised on the upper memory tier, an
// interstitial and a rewarded placement with two retries of a failed load, and the time scale
// restored whenever a show ends.
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "game/ads/MyAdsManager.h"
#include "game/ads/PlayerPause.h"
#include "sdk/ads/SecondaryNetwork.h"

using engine::Debug;

namespace {
// A placement is tried at most this many times again after consecutive failures.
constexpr int kLoadRetries = 2;

/// True while the player's pause panel is up (the level's, when one is loaded, active or not).
bool playerPauseUp() {
  const PlayerPause* holder = engine::findObjectOfType<PlayerPause>(true);
  return holder && holder->playerPauseUp();
}

/// A show's end lets the game run again unless the player's own pause is up; a pause set by
/// anything else does not outlive the ad.
void restoreTimeScaleAfterShow() { engine::Time::setTimeScale(playerPauseUp() ? 0.0f : 1.0f); }
}  // namespace

void MyAdsManager::InitUnityAds() {
  if (!launch().AdsForAboveThreeGB) return;
  sdk::SecondaryNetwork::instance().initialize(unityId, adType == AdType::TestAds, this);
  Debug::Log("unity call");
}

void MyAdsManager::OnInitializationComplete() {
  Debug::Log("Unity Ads initialization complete.");
  if (launch().AdsForAboveThreeGB) StartCoroutine(UnityLoadSequence());
}

engine::Routine MyAdsManager::UnityLoadSequence() {
  co_await delay_0_2;
  loadUnityInterstitial();
  co_await delay_0_6;
  loadUnityRewardedVideo();
}

void MyAdsManager::OnInitializationFailed(sdk::InitializationError error, const std::string& message) {
  Debug::Log(std::string("Unity Ads Initialization Failed: ") + sdk::errorName(error) + " - " + message);
}

void MyAdsManager::loadUnityInterstitial() {
  Debug::Log("Loading Ad: " + unityInterstitalId);
  if (launch().AdsForAboveThreeGB) sdk::SecondaryNetwork::instance().load(unityInterstitalId, this);
}

void MyAdsManager::loadUnityRewardedVideo() {
  Debug::Log("Loading Ad: " + unityRewardedId);
  if (launch().AdsForAboveThreeGB) sdk::SecondaryNetwork::instance().load(unityRewardedId, this);
}

void MyAdsManager::OnUnityAdsAdLoaded(const std::string& placementId) {
  if (placementId == unityInterstitalId) unityInterstitialLoadCount = 0;
  if (placementId == unityRewardedId) unityVideoLoadCount = 0;
}

void MyAdsManager::OnUnityAdsFailedToLoad(const std::string& placementId, sdk::LoadError error,
                                          const std::string& message) {
  Debug::Log("Error loading Ad Unit: " + placementId + " - " + sdk::errorName(error) + " - " + message);
  if (placementId == unityInterstitalId && ++unityInterstitialLoadCount <= kLoadRetries)
    Invoke("loadUnityInterstitial", 0.3f);
  if (placementId == unityRewardedId && ++unityVideoLoadCount <= kLoadRetries) Invoke("loadUnityRewardedVideo", 0.3f);
}

bool MyAdsManager::isUnityInterstitialReady() const { return !unityInterstitalId.empty(); }

bool MyAdsManager::isUnityVideoReady() const { return !unityRewardedId.empty(); }

void MyAdsManager::ShowUnityInterstitial() {
  if (!isUnityInterstitialReady() || fullScreenAdShowing()) return;
  unityAdShowing = true;
  sdk::SecondaryNetwork::instance().show(unityInterstitalId, this);
}

void MyAdsManager::ShowUnityRewardedVideo() {
  if (fullScreenAdShowing()) return;
  unityAdShowing = true;
  ++rewardedShowNumber;
  sdk::SecondaryNetwork::instance().show(unityRewardedId, this);
}

void MyAdsManager::OnUnityAdsShowStart(const std::string&) {}

void MyAdsManager::OnUnityAdsShowClick(const std::string&) {}

void MyAdsManager::OnUnityAdsShowFailure(const std::string& placementId, sdk::ShowError error,
                                         const std::string& message) {
  Debug::Log("Error showing Ad Unit " + placementId + ": " + sdk::errorName(error) + " - " + message);
  unityAdShowing = false;
  restoreTimeScaleAfterShow();
  if (placementId == unityInterstitalId)
    Invoke("loadUnityInterstitial", 0.5f);
  else if (placementId == unityRewardedId)
    Invoke("loadUnityRewardedVideo", 0.3f);
}

void MyAdsManager::OnUnityAdsShowComplete(const std::string& placementId, sdk::ShowCompletionState state) {
  unityAdShowing = false;
  restoreTimeScaleAfterShow();
  bool finished = state == sdk::ShowCompletionState::Completed || state == sdk::ShowCompletionState::Skipped;
  if (placementId == unityInterstitalId && finished) {
    Debug::Log("Unity Ads interstitial Completed");
    Invoke("loadUnityInterstitial", 0.5f);
    StartCoroutine(CappingTimeDelay());
  } else if (placementId == unityRewardedId && state == sdk::ShowCompletionState::Completed) {
    Debug::Log("Unity Ads Rewarded Ad Completed");
    StartCoroutine(RewardHandOver(0.2f));
    Invoke("loadUnityRewardedVideo", 0.3f);
  }
}
