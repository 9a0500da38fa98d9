// Rewarded formats of MyAdsManager: the primary rewarded video, the rewarded interstitial and the
// choice between them and the secondary network's rewarded placement. Reward actions wait in
// static slots; short real-time routines run them after the reward event and empty the slots
// after the close, so a late or repeated event cannot pay twice.
#include "engine/core/Debug.h"
#include "game/ads/FullScreenAdFlow.h"
#include "game/ads/MyAdsManager.h"

using engine::Debug;
using engine::WaitForSecondsRealtime;

namespace {
const FullScreenAdFlow<sdk::RewardedAd> kRewardedVideo{&MyAdsManager::admobRewardedViewState,
                                                       &MyAdsManager::admobRewardVideoView, "Rewarded ad"};
const FullScreenAdFlow<sdk::RewardedInterstitialAd> kRewardedInterstitial{
    &MyAdsManager::rewardedInterstitialViewState, &MyAdsManager::rewardedInterstitialView, "Rewarded interstitial ad"};
}  // namespace

void MyAdsManager::ShowRewardedVideo() {
  if (IsInternetAvailable()) ShowRewardedVideo(nullptr, nullptr, nullptr);
}

void MyAdsManager::ShowRewardedVideo(AdAction rewardedFuction, AdAction, AdAction) {
  // A request while any full-screen ad is up is refused whole: putting its action in the slot
  // would let the showing ad's reward pay it instead of the action that ad was shown for.
  if (!IsInternetAvailable() || fullScreenAdShowing()) return;
  if (launch().AdsForAboveThreeGB) {
    // A request that begins no video leaves the slot as it found it: a late reward of the video
    // that just closed must not pay an action no ad was shown for.
    AdAction previous = std::move(launch().onRewardedVideoAdsCompleteAction);
    launch().onRewardedVideoAdsCompleteAction = rewardedFuction;
    bool unityFirst = adPriority == AdPriority::Unity;
    if (unityFirst && isUnityVideoReady()) return ShowUnityRewardedVideo();
    if (IsAdmobRewardedVideoAvailable()) return ShowAdmobRewardedVideo();
    if (!unityFirst && isUnityVideoReady()) return ShowUnityRewardedVideo();
    launch().onRewardedVideoAdsCompleteAction = std::move(previous);
    if (rewardedInterstitialViewState == AdViewState::IsLoaded) RewardedInterstitialFallback(rewardedFuction);
    Invoke(unityFirst ? "loadUnityRewardedVideo" : "RequestRewardedVideo", 1.0f);
    return;
  }
  if (launch().AdsForThreeGB) {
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
  if (launch().AdsForAboveThreeGB && admobRewardedViewState == AdViewState::IsLoaded && admobRewardVideoView &&
      admobRewardVideoView->canShowAd())
    return true;
  return launch().AdsForThreeGB && !launch().AdsForAboveThreeGB &&
         rewardedInterstitialViewState == AdViewState::IsLoaded && rewardedInterstitialView &&
         rewardedInterstitialView->canShowAd();
}

void MyAdsManager::RequestRewardedVideo() {
  if (!IsInternetAvailable() || !launch().AdsForThreeGB || !launch().AdsForAboveThreeGB) return;
  if (admobRewardedViewState != AdViewState::Idle) return;
  kRewardedVideo.load(*this, admobRewardedId, [](MyAdsManager& m) { m.SubscribeRewardedVideoEvents(); });
}

void MyAdsManager::ShowAdmobRewardedVideo() {
  if (!IsAdmobRewardedVideoAvailable()) {
    Invoke("RequestRewardedVideo", 0.3f);
    return;
  }
  if (!admobRewardVideoView) return;
  admobRewardedViewState = AdViewState::IsShowing;
  ++rewardedShowNumber;
  engine::Ref<MyAdsManager> self(this);
  // One hand-over per show: a repeated reward event of the same ad must not pay whatever action
  // a later request has put in the slot meanwhile.
  // A reward that comes once another rewarded show has begun belongs to no action left.
  auto handedOver = std::make_shared<bool>(false);
  uint64_t show = rewardedShowNumber;
  admobRewardVideoView->show([self, handedOver, show](const sdk::Reward&) {
    MyAdsManager* m = self.get();
    if (!m || *handedOver || m->rewardedShowNumber != show) return;
    *handedOver = true;
    m->StartCoroutine(m->RewardHandOver(0.2f));
  });
}

void MyAdsManager::SubscribeRewardedVideoEvents() {
  FullScreenAdHooks hooks;
  hooks.closing = [](MyAdsManager& m) {
    m.StartCoroutine(m.ClearRewardedVideoAction(0.5f));
    m.RequestAndShowAdmobBanner();
    m.Invoke("RequestRewardedVideo", 1.0f);
  };
  hooks.failedToOpen = [](MyAdsManager& m) { m.StartCoroutine(m.ClearRewardedVideoAction(0.5f)); };
  kRewardedVideo.subscribe(*this, hooks);
}

engine::Routine MyAdsManager::RewardHandOver(float delay) {
  // Taken from the slot when the reward arrives: a request made during the wait puts its own
  // action there, which this show's reward must not pay.
  uint64_t show = rewardedShowNumber;
  AdAction action = std::move(launch().onRewardedVideoAdsCompleteAction);
  launch().onRewardedVideoAdsCompleteAction = nullptr;
  co_await WaitForSecondsRealtime{delay};
  if (!action || rewardedVideoClearedShow == show) co_return;
  action();
  adsStopInput = true;
}

engine::Routine MyAdsManager::ClearRewardedVideoAction(float delay) {
  uint64_t show = rewardedShowNumber;
  co_await WaitForSecondsRealtime{delay};
  if (show != rewardedShowNumber) co_return;
  launch().onRewardedVideoAdsCompleteAction = nullptr;
  rewardedVideoClearedShow = show;
}

// --- Rewarded interstitial -------------------------------------------------------------------

bool MyAdsManager::IsRewardedInterstitialAdReady() const {
  return rewardedInterstitialViewState == AdViewState::IsLoaded;
}

void MyAdsManager::RequestAdmobRewardedInterstitial() {
  if (!IsInternetAvailable() || !launch().AdsForThreeGB || rewardedInterstitialViewState != AdViewState::Idle) return;
  LoadRewardedInterstitial();
}

void MyAdsManager::LoadRewardedInterstitial() {
  kRewardedInterstitial.load(
      *this, admobRewardedInterstitialId, [](MyAdsManager& m) { m.SubscribeRewardedInterstitialEvents(); },
      [](MyAdsManager& m) { m.StartCoroutine(m.RewardedInterstitialSkip(0.2f)); });
}

void MyAdsManager::ShowRewardedInterstitialAd() {
  if (!IsInternetAvailable()) return;
  if (rewardedInterstitialViewState == AdViewState::IsLoaded) return ShowRewardedInterstitialAd(nullptr, nullptr);
  LoadRewardedInterstitial();
}

void MyAdsManager::ShowRewardedInterstitialAd(AdAction RewardFuction, AdAction skipFunction) {
  if (!IsInternetAvailable() || fullScreenAdShowing()) return;
  if (rewardedInterstitialViewState != AdViewState::IsLoaded || !rewardedInterstitialView) {
    RequestAdmobRewardedInterstitial();
    return;
  }
  launch().onRewardedInterstitialCompleteAction = nullptr;
  launch().onRewardedInterstitialSkipAction = nullptr;
  launch().onRewardedInterstitialCompleteAction = std::move(RewardFuction);
  launch().onRewardedInterstitialSkipAction = std::move(skipFunction);
  isRewardedInterstitialGranted = false;
  rewardedInterstitialViewState = AdViewState::IsShowing;
  ++rewardedShowNumber;
  engine::Ref<MyAdsManager> self(this);
  uint64_t show = rewardedShowNumber;
  rewardedInterstitialView->show([self, show](const sdk::Reward&) {
    MyAdsManager* m = self.get();
    if (!m || !launch().onRewardedInterstitialCompleteAction || m->rewardedShowNumber != show) return;
    m->isRewardedInterstitialGranted = true;
    m->StartCoroutine(m->RewardedInterstitialComplete(0.1f));
  });
}

void MyAdsManager::SubscribeRewardedInterstitialEvents() {
  FullScreenAdHooks hooks;
  hooks.closing = [](MyAdsManager& m) {
    if (launch().onRewardedInterstitialSkipAction) m.StartCoroutine(m.RewardedInterstitialSkip(0.2f));
    m.isRewardedInterstitialGranted = false;
  };
  hooks.failedToOpen = [](MyAdsManager& m) {
    m.StartCoroutine(m.RewardedInterstitialSkip(0.2f));
    m.isRewardedInterstitialGranted = false;
  };
  kRewardedInterstitial.subscribe(*this, hooks);
}

engine::Routine MyAdsManager::RewardedInterstitialComplete(float delay) {
  co_await WaitForSecondsRealtime{delay};
  if (launch().onRewardedInterstitialCompleteAction) {
    AdAction reward = std::move(launch().onRewardedInterstitialCompleteAction);
    launch().onRewardedInterstitialCompleteAction = nullptr;
    launch().onRewardedInterstitialSkipAction = nullptr;
    reward();
    adsStopInput = true;
  }
  StartCoroutine(ClearRewardedInterstitialActions(0.2f));
}

engine::Routine MyAdsManager::RewardedInterstitialSkip(float delay) {
  uint64_t show = rewardedShowNumber;
  co_await WaitForSecondsRealtime{delay};
  if (show != rewardedShowNumber) co_return;
  if (launch().onRewardedInterstitialSkipAction) {
    AdAction skip = std::move(launch().onRewardedInterstitialSkipAction);
    launch().onRewardedInterstitialCompleteAction = nullptr;
    launch().onRewardedInterstitialSkipAction = nullptr;
    skip();
  }
  StartCoroutine(ClearRewardedInterstitialActions(0.2f));
}

engine::Routine MyAdsManager::ClearRewardedInterstitialActions(float delay) {
  uint64_t show = rewardedShowNumber;
  co_await WaitForSecondsRealtime{delay};
  if (show != rewardedShowNumber) co_return;
  launch().onRewardedInterstitialCompleteAction = nullptr;
  launch().onRewardedInterstitialSkipAction = nullptr;
}
