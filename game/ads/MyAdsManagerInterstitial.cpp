// Interstitials of MyAdsManager: one primary interstitial kept loaded, the choice between the two
// networks at show time, the banner around full-screen ads and the capping pause.
#include "engine/core/Debug.h"
#include "game/ads/MyAdsManager.h"

using engine::Debug;

void MyAdsManager::RequestAdmobInterstitial() {
  if (!IsInternetAvailable() || admobInterstitialViewState != AdViewState::Idle) return;
  admobInterstitialViewState = AdViewState::IsLoading;
  if (admobInterstitialView) {
    admobInterstitialView->destroy();
    admobInterstitialView.reset();
  }
  engine::Ref<MyAdsManager> self(this);
  sdk::InterstitialAd::load(admobInterstitialId, sdk::AdRequest{},
                            [self](std::shared_ptr<sdk::InterstitialAd> ad, std::optional<sdk::AdError> error) {
                              MyAdsManager* m = self.get();
                              if (!m || m->admobInterstitialViewState != AdViewState::IsLoading) {
                                if (ad) ad->destroy();
                                return;
                              }
                              if (error || !ad) {
                                m->admobInterstitialViewState = AdViewState::Idle;
                                return;
                              }
                              m->admobInterstitialViewState = AdViewState::IsLoaded;
                              m->admobInterstitialView = ad;
                              m->SubscribeInterstitialEvents();
                            });
}

void MyAdsManager::SubscribeInterstitialEvents() {
  engine::Ref<MyAdsManager> self(this);
  sdk::InterstitialAd& ad = *admobInterstitialView;
  ad.onOpened = [self] {
    if (auto* m = self.get()) {
      m->admobInterstitialViewState = AdViewState::IsShowing;
      if (m->admobBannerViewState == AdViewState::IsShowing) m->HideAdmobBanner();
    }
    Debug::Log("Interstitial ad full screen content opened.");
  };
  ad.onClosed = [self] {
    MyAdsManager* m = self.get();
    if (m) {
      m->admobInterstitialViewState = AdViewState::Idle;
      m->RequestAndShowAdmobBanner();
      m->Invoke("RequestAdmobInterstitial", 0.2f);
    }
    Debug::Log("Interstitial ad full screen content closed.");
    if (m) m->StartCoroutine(m->CappingTimeDelay());
  };
  ad.onFailedToOpen = [self](const sdk::AdError&) {
    if (auto* m = self.get()) m->admobInterstitialViewState = AdViewState::IsLoaded;
  };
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
