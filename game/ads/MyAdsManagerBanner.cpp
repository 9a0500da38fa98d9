// The banner of MyAdsManager: one fixed-size view, created on the first load and kept for the
// life of the manager, mirrored on the optional simpleBanner object.
#include "game/ads/MyAdsManager.h"

namespace {
void mirror(const engine::Ref<engine::GameObject>& simpleBanner, bool on) {
  if (auto* go = simpleBanner.get()) go->setActive(on);
}
}  // namespace

void MyAdsManager::RequestAndShowAdmobBanner() {
  if (!IsInternetAvailable()) return;
  if (admobBannerViewState == AdViewState::Idle) LoadAdmobBanner();
  else if (admobBannerViewState == AdViewState::IsLoaded) ShowAdmobBanner();
}

void MyAdsManager::LoadAdmobBanner() {
  admobBannerViewState = AdViewState::IsLoading;
  // An existing view is never loaded again: the state leaves IsLoading through its own events.
  if (admobBannerView) return;
  admobBannerView = std::make_shared<sdk::BannerView>(admobBannerId, sdk::AdSize::banner(), bannerPosition);
  SubscribeBannerEvents();
  admobBannerView->loadAd(sdk::AdRequest{});
}

void MyAdsManager::SubscribeBannerEvents() {
  engine::Ref<MyAdsManager> self(this);
  admobBannerView->onLoaded = [self] {
    if (auto* m = self.get()) {
      m->admobBannerViewState = AdViewState::IsShowing;
      mirror(m->simpleBanner, true);
    }
  };
  admobBannerView->onLoadFailed = [self](const sdk::AdError&) {
    if (auto* m = self.get()) {
      m->admobBannerViewState = AdViewState::Idle;
      mirror(m->simpleBanner, false);
    }
  };
  admobBannerView->onOpened = [self] {
    if (auto* m = self.get()) m->admobBannerViewState = AdViewState::IsShowing;
  };
  admobBannerView->onClosed = [self] {
    if (auto* m = self.get()) {
      m->admobBannerViewState = AdViewState::Idle;
      mirror(m->simpleBanner, false);
    }
  };
}

void MyAdsManager::ShowAdmobBanner() {
  admobBannerViewState = AdViewState::IsShowing;
  if (admobBannerView) admobBannerView->show();
  mirror(simpleBanner, true);
}

void MyAdsManager::HideAdmobBanner() {
  mirror(simpleBanner, false);
  if (admobBannerViewState == AdViewState::Idle) return;
  admobBannerViewState = AdViewState::IsLoaded;
  if (admobBannerView) admobBannerView->hide();
}
