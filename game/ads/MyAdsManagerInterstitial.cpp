// Interstitials of MyAdsManager: one primary interstitial kept loaded, the choice between the two
// networks at show time, the banner around full-screen ads and the capping pause.
#include "game/ads/FullScreenAdFlow.h"
#include "game/ads/MyAdsManager.h"

namespace {
const FullScreenAdFlow<sdk::InterstitialAd> kInterstitial{&MyAdsManager::admobInterstitialViewState,
                                                          &MyAdsManager::admobInterstitialView, "Interstitial ad"};
}  // namespace

void MyAdsManager::RequestAdmobInterstitial() {
  if (!IsInternetAvailable() || admobInterstitialViewState != AdViewState::Idle) return;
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

bool MyAdsManager::IsInterstitialSAdsAvailable() const {
  if (admobInterstitialViewState == AdViewState::IsLoaded) return true;
  return isUnityInterstitialReady();
}

void MyAdsManager::ShowInterstitialAds() {
  if (!isShowInterNow) return;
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
