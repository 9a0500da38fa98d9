// Interstitials of MyAdsManager: one primary interstitial kept loaded, the choice between the two
// networks at show time, the banner around full-screen ads and the capping pause.
#include "game/ads/FullScreenAdFlow.h"
#include "game/ads/MyAdsManager.h"

namespace {
const FullScreenAdFlow<sdk::InterstitialAd> kInterstitial{&MyAdsManager::admobInterstitialViewState,
                                                          &MyAdsManager::admobInterstitialView, "Interstitial ad"};
}  // namespace

void MyAdsManager::RequestAdmobInterstitial() {
  if (admobInterstitialViewState != AdViewState::Idle) return;
  if (!IsInternetAvailable()) {
    // Without this an interstitial closed while offline would never be replaced this run.
    if (!interstitialReloadWaiting) StartCoroutine(ReloadInterstitialWhenOnline());
    return;
  }
  kInterstitial.load(*this, admobInterstitialId, [](MyAdsManager& m) { m.SubscribeInterstitialEvents(); });
}

void MyAdsManager::SubscribeInterstitialEvents() {
  FullScreenAdHooks hooks;
  hooks.closing = [](MyAdsManager& m) {
    m.RequestAndShowAdmobBanner();
    m.Invoke("RequestAdmobInterstitial", 0.2f);
  };
  hooks.closed = [](MyAdsManager& m) { m.StartCoroutine(m.CappingTimeDelay()); };
  kInterstitial.subscribe(*this, hooks);
}

engine::Routine MyAdsManager::ReloadInterstitialWhenOnline() {
  interstitialReloadWaiting = true;
  while (!IsInternetAvailable()) co_await engine::WaitForSecondsRealtime{1.0f};
  interstitialReloadWaiting = false;
  RequestAdmobInterstitial();
}

bool MyAdsManager::fullScreenAdShowing() const {
  // The app-open ad is left out: it covers the launch and the return to the game, which decide
  // on their own what may follow it.
  for (AdViewState state : {admobInterstitialViewState, admobRewardedViewState, rewardedInterstitialViewState})
    if (state == AdViewState::IsShowing) return true;
  return unityAdShowing;
}

bool MyAdsManager::IsInterstitialSAdsAvailable() const {
  if (admobInterstitialViewState == AdViewState::IsLoaded) return true;
  return isUnityInterstitialReady();
}

void MyAdsManager::ShowInterstitialAds() {
  // A request while another full-screen ad is up would otherwise fall through to the other
  // network and put a second ad over the first.
  if (!isShowInterNow || fullScreenAdShowing()) return;
  if (adPriority == AdPriority::Unity) {
    if (isUnityInterstitialReady()) ShowUnityInterstitial();
    else if (admobInterstitialViewState == AdViewState::IsLoaded) ShowAdmobInterstitial();
    else loadUnityInterstitial();
    return;
  }
  if (admobInterstitialViewState == AdViewState::IsLoaded) ShowAdmobInterstitial();
  else if (isUnityInterstitialReady()) ShowUnityInterstitial();
  else if (admobInterstitialViewState == AdViewState::Idle) RequestAdmobInterstitial();
}

void MyAdsManager::ShowAdmobInterstitial() {
  admobInterstitialViewState = AdViewState::IsShowing;
  if (admobInterstitialView) admobInterstitialView->show();
}

engine::Routine MyAdsManager::CappingTimeDelay() {
  isShowInterNow = false;
  co_await engine::WaitForSeconds{static_cast<float>(cappingTime)};
  isShowInterNow = true;
}
