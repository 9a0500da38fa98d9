// Rewarded formats of MyAdsManager: the primary rewarded video, the rewarded interstitial and the
// choice between them and the secondary network's rewarded placement. Reward actions wait in
// static slots; short real-time routines run them after the reward event and empty the slots
// after the close, so a late or repeated event cannot pay twice.
#include "engine/core/Debug.h"
#include "game/ads/MyAdsManager.h"

using engine::Debug;
using engine::WaitForSecondsRealtime;

namespace {
/// Takes the action out of its slot before running it, so an action that asks for another ad
/// does not have its new slot wiped.
bool runAndClear(AdAction& slot) {
  if (!slot) return false;
  AdAction action = std::move(slot);
  slot = nullptr;
  action();
  return true;
}
}  // namespace

void MyAdsManager::ShowRewardedVideo() {
  if (IsInternetAvailable()) ShowRewardedVideo(nullptr, nullptr, nullptr);
}

void MyAdsManager::ShowRewardedVideo(AdAction rewardedFuction, AdAction, AdAction) {
  if (!IsInternetAvailable()) return;
  if (AdsForAboveThreeGB) {
    onRewardedVideoAdsCompleteAction = rewardedFuction;
    bool unityFirst = adPriority == AdPriority::Unity;
    if (unityFirst && isUnityVideoReady()) return ShowUnityRewardedVideo();
    if (IsAdmobRewardedVideoAvailable()) return ShowAdmobRewardedVideo();
    if (!unityFirst && isUnityVideoReady()) return ShowUnityRewardedVideo();
    if (rewardedInterstitialViewState == AdViewState::IsLoaded) RewardedInterstitialFallback(rewardedFuction);
    Invoke(unityFirst ? "loadUnityRewardedVideo" : "RequestRewardedVideo", 1.0f);
    return;
  }
  if (AdsForThreeGB) {
    if (rewardedInterstitialViewState == AdViewState::IsLoaded) RewardedInterstitialFallback(rewardedFuction);
    return;
  }
  Debug::Log("no video ad to show");
}

void MyAdsManager::RewardedInterstitialFallback(AdAction rewardedFuction) {
  engine::Ref<MyAdsManager> self(this);
  ShowRewardedInterstitialAd(std::move(rewardedFuction), [self] {
    if (auto* m = self.get()) m->StartCoroutine(m->ClearRewardedVideoAction(0));
  });
}

bool MyAdsManager::IsAdmobRewardedVideoAvailable() const {
  if (AdsForAboveThreeGB && admobRewardedViewState == AdViewState::IsLoaded && admobRewardVideoView &&
      admobRewardVideoView->canShowAd())
    return true;
  return AdsForThreeGB && !AdsForAboveThreeGB && rewardedInterstitialViewState == AdViewState::IsLoaded &&
         rewardedInterstitialView && rewardedInterstitialView->canShowAd();
}

bool MyAdsManager::IsRewardedVideoesAvailable() const { return IsAdmobRewardedVideoAvailable() || isUnityVideoReady(); }

void MyAdsManager::RequestRewardedVideo() {
  if (!IsInternetAvailable() || !AdsForThreeGB || !AdsForAboveThreeGB) return;
  if (admobRewardedViewState != AdViewState::Idle) return;
  admobRewardedViewState = AdViewState::IsLoading;
  if (admobRewardVideoView) {
    admobRewardVideoView->destroy();
    admobRewardVideoView.reset();
  }
  engine::Ref<MyAdsManager> self(this);
  sdk::RewardedAd::load(admobRewardedId, sdk::AdRequest{},
                        [self](std::shared_ptr<sdk::RewardedAd> ad, std::optional<sdk::AdError> error) {
                          MyAdsManager* m = self.get();
                          if (!m || m->admobRewardedViewState != AdViewState::IsLoading) {
                            if (ad) ad->destroy();
                            return;
                          }
                          if (error || !ad) {
                            m->admobRewardedViewState = AdViewState::Idle;
                            return;
                          }
                          m->admobRewardVideoView = ad;
                          m->SubscribeRewardedVideoEvents();
                          m->admobRewardedViewState = AdViewState::IsLoaded;
                        });
}

void MyAdsManager::ShowAdmobRewardedVideo() {
  if (!IsAdmobRewardedVideoAvailable()) {
    Invoke("RequestRewardedVideo", 0.3f);
    return;
  }
  if (!admobRewardVideoView) return;
  admobRewardedViewState = AdViewState::IsShowing;
  engine::Ref<MyAdsManager> self(this);
  // One hand-over per show: a repeated reward event of the same ad must not pay whatever action
  // a later request has put in the slot meanwhile.
  auto handedOver = std::make_shared<bool>(false);
  admobRewardVideoView->show([self, handedOver](const sdk::Reward&) {
    MyAdsManager* m = self.get();
    if (!m || *handedOver) return;
    *handedOver = true;
    m->StartCoroutine(m->RewardHandOver(0.2f));
  });
}

void MyAdsManager::SubscribeRewardedVideoEvents() {
  engine::Ref<MyAdsManager> self(this);
  sdk::RewardedAd& ad = *admobRewardVideoView;
  ad.onOpened = [self] {
    if (auto* m = self.get()) {
      m->admobRewardedViewState = AdViewState::IsShowing;
      if (m->admobBannerViewState == AdViewState::IsShowing) m->HideAdmobBanner();
    }
    Debug::Log("Rewarded ad full screen content opened.");
  };
  ad.onClosed = [self] {
    if (auto* m = self.get()) {
      m->StartCoroutine(m->ClearRewardedVideoAction(0.5f));
      m->admobRewardedViewState = AdViewState::Idle;
      m->RequestAndShowAdmobBanner();
      m->Invoke("RequestRewardedVideo", 1.0f);
    }
    Debug::Log("Rewarded ad full screen content closed.");
  };
  ad.onFailedToOpen = [self](const sdk::AdError&) {
    if (auto* m = self.get()) {
      m->admobRewardedViewState = AdViewState::IsLoaded;
      m->StartCoroutine(m->ClearRewardedVideoAction(0.5f));
    }
  };
}

engine::Routine MyAdsManager::RewardHandOver(float delay) {
  co_await WaitForSecondsRealtime{delay};
  if (runAndClear(onRewardedVideoAdsCompleteAction)) adsStopInput = true;
}

engine::Routine MyAdsManager::ClearRewardedVideoAction(float delay) {
  co_await WaitForSecondsRealtime{delay};
  onRewardedVideoAdsCompleteAction = nullptr;
}

// --- Rewarded interstitial -------------------------------------------------------------------

bool MyAdsManager::IsRewardedInterstitialAdReady() const {
  return rewardedInterstitialViewState == AdViewState::IsLoaded;
}

void MyAdsManager::RequestAdmobRewardedInterstitial() {
  if (!IsInternetAvailable() || !AdsForThreeGB || rewardedInterstitialViewState != AdViewState::Idle) return;
  LoadRewardedInterstitial();
}

void MyAdsManager::LoadRewardedInterstitial() {
  if (rewardedInterstitialView) {
    rewardedInterstitialView->destroy();
    rewardedInterstitialView.reset();
  }
  rewardedInterstitialViewState = AdViewState::IsLoading;
  engine::Ref<MyAdsManager> self(this);
  sdk::RewardedInterstitialAd::load(
      admobRewardedInterstitialId, sdk::AdRequest{},
      [self](std::shared_ptr<sdk::RewardedInterstitialAd> ad, std::optional<sdk::AdError> error) {
        MyAdsManager* m = self.get();
        if (!m || m->rewardedInterstitialViewState != AdViewState::IsLoading) {
          if (ad) ad->destroy();
          return;
        }
        if (error || !ad) {
          m->rewardedInterstitialViewState = AdViewState::Idle;
          m->StartCoroutine(m->RewardedInterstitialSkip(0.2f));
          return;
        }
        m->rewardedInterstitialView = ad;
        m->SubscribeRewardedInterstitialEvents();
        m->rewardedInterstitialViewState = AdViewState::IsLoaded;
      });
}

void MyAdsManager::ShowRewardedInterstitialAd() {
  if (!IsInternetAvailable()) return;
  if (rewardedInterstitialViewState == AdViewState::IsLoaded) return ShowRewardedInterstitialAd(nullptr, nullptr);
  LoadRewardedInterstitial();
}

void MyAdsManager::ShowRewardedInterstitialAd(AdAction RewardFuction, AdAction skipFunction) {
  if (!IsInternetAvailable()) return;
  if (rewardedInterstitialViewState != AdViewState::IsLoaded || !rewardedInterstitialView) {
    RequestAdmobRewardedInterstitial();
    return;
  }
  onRewardedInterstitialCompleteAction = nullptr;
  onRewardedInterstitialSkipAction = nullptr;
  onRewardedInterstitialCompleteAction = std::move(RewardFuction);
  onRewardedInterstitialSkipAction = std::move(skipFunction);
  isRewardedInterstitialGranted = false;
  rewardedInterstitialViewState = AdViewState::IsShowing;
  engine::Ref<MyAdsManager> self(this);
  rewardedInterstitialView->show([self](const sdk::Reward&) {
    MyAdsManager* m = self.get();
    if (!m || !onRewardedInterstitialCompleteAction) return;
    m->isRewardedInterstitialGranted = true;
    m->StartCoroutine(m->RewardedInterstitialComplete(0.1f));
  });
}

void MyAdsManager::SubscribeRewardedInterstitialEvents() {
  engine::Ref<MyAdsManager> self(this);
  sdk::RewardedInterstitialAd& ad = *rewardedInterstitialView;
  ad.onOpened = [self] {
    if (auto* m = self.get()) {
      m->rewardedInterstitialViewState = AdViewState::IsShowing;
      if (m->admobBannerViewState == AdViewState::IsShowing) m->HideAdmobBanner();
    }
    Debug::Log("Rewarded interstitial ad full screen content opened.");
  };
  ad.onClosed = [self] {
    if (auto* m = self.get()) {
      m->rewardedInterstitialViewState = AdViewState::Idle;
      if (onRewardedInterstitialSkipAction) m->StartCoroutine(m->RewardedInterstitialSkip(0.2f));
      m->isRewardedInterstitialGranted = false;
    }
    Debug::Log("Rewarded interstitial ad full screen content closed.");
  };
  ad.onFailedToOpen = [self](const sdk::AdError&) {
    if (auto* m = self.get()) {
      m->rewardedInterstitialViewState = AdViewState::IsLoaded;
      m->StartCoroutine(m->RewardedInterstitialSkip(0.2f));
      m->isRewardedInterstitialGranted = false;
    }
  };
}

engine::Routine MyAdsManager::RewardedInterstitialComplete(float delay) {
  co_await WaitForSecondsRealtime{delay};
  if (onRewardedInterstitialCompleteAction) {
    AdAction reward = std::move(onRewardedInterstitialCompleteAction);
    onRewardedInterstitialCompleteAction = nullptr;
    onRewardedInterstitialSkipAction = nullptr;
    reward();
    adsStopInput = true;
  }
  StartCoroutine(ClearRewardedInterstitialActions(0.2f));
}

engine::Routine MyAdsManager::RewardedInterstitialSkip(float delay) {
  co_await WaitForSecondsRealtime{delay};
  if (onRewardedInterstitialSkipAction) {
    AdAction skip = std::move(onRewardedInterstitialSkipAction);
    onRewardedInterstitialCompleteAction = nullptr;
    onRewardedInterstitialSkipAction = nullptr;
    skip();
  }
  StartCoroutine(ClearRewardedInterstitialActions(0.2f));
}

engine::Routine MyAdsManager::ClearRewardedInterstitialActions(float delay) {
  co_await WaitForSecondsRealtime{delay};
  onRewardedInterstitialCompleteAction = nullptr;
  onRewardedInterstitialSkipAction = nullptr;
}
