// App-open ads of MyAdsManager: loaded at the start of the loading sequence, offered 3.6 s later
// and on every return to the foreground behind a short backdrop.
#include <memory>

#include "engine/core/Debug.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/EndedShowFilter.h"
#include "game/ads/MyAdsManager.h"

using engine::Debug;

namespace {
constexpr const char* kLogName = "App open ad";
}  // namespace

void MyAdsManager::RequestAndShowOpenAppAd() { LoadAppOpenAd(); }

void MyAdsManager::LoadAppOpenAd() {
  // AdsForAboveThreeGB needs more than 3584 MB, or test units, so smaller devices do not load this
  // format.
  if (!IsInternetAvailable() || !launch().AdsForAboveThreeGB) return;
  AdsRemoteConfigManager* holder = config();
  if (!holder) {
    Debug::LogWarning("MyAdsManager: no AdsRemoteConfigManager; the app open ad is not loaded");
    return;
  }
  if (!holder->appOpenAd || holder->HideAllAds || admobOpenAppViewState == AdViewState::IsLoaded) return;
  // Set before the request, because the answer is accepted only while the slot is IsLoading.
  admobOpenAppViewState = AdViewState::IsLoading;
  if (admobOpenAppView) {
    admobOpenAppView->destroy();
    admobOpenAppView.reset();
  }
  Debug::Log("Loading the app open ad.");
  // The answer may arrive after the manager is destroyed; the Ref then reads null and the callback
  // returns.
  engine::Ref<MyAdsManager> self(this);
  sdk::AppOpenAd::load(
      admobOpenAppAdsId, appOpenOrientation, sdk::AdRequest{},
      [self](std::shared_ptr<sdk::AppOpenAd> ad, std::optional<sdk::AdError> error) {
        MyAdsManager* m = self.get();
        if (!m) return;
        if (error || !ad) {
          Debug::Log("app open ad failed to load an ad with error : " + (error ? error->message : std::string()));
          // Goes Idle only if the slot is still loading. When two loads overlap and the first has
          // filled the slot, a failure of the second leaves that ad usable.
          if (m->admobOpenAppViewState == AdViewState::IsLoading) m->admobOpenAppViewState = AdViewState::Idle;
          return;
        }
        Debug::Log("App open ad loaded with response : " + ad->responseInfo());
        // Only the load in flight may fill the slot; a late second answer is let go.
        if (m->admobOpenAppViewState != AdViewState::IsLoading) return ad->destroy();
        m->admobOpenAppViewState = AdViewState::IsLoaded;
        m->admobOpenAppView = ad;
        m->SubscribeAppOpenEvents();
        // Stays set after the first successful load; until then OnAppStateChanged ignores returns
        // to the foreground.
        m->appOpenFlag = true;
      });
}

// Called right after the slot is filled, since it dereferences admobOpenAppView unchecked.
void MyAdsManager::SubscribeAppOpenEvents() {
  engine::Ref<MyAdsManager> self(this);
  sdk::AppOpenAd& ad = *admobOpenAppView;
  ad.onPaid = [](const sdk::AdValue& value) {
    Debug::Log("App open ad paid " + std::to_string(value.value) + " " + value.currencyCode + ".");
  };
  ad.onImpression = [] { Debug::Log("App open ad recorded an impression."); };
  ad.onClicked = [] { Debug::Log("App open ad was clicked."); };
  // The handlers live in the ad and run only while it delivers an event, so the ad outlives them.
  const sdk::FullScreenAd* source = &ad;
  // One filter per loaded ad, shared by the three handlers below, so an end recorded by one is
  // seen by the others.
  auto shows = std::make_shared<EndedShowFilter>();
  ad.onOpened = [self, source, shows] {
    if (shows->ended(*source, kLogName, "opened")) return;
    if (auto* m = self.get()) m->admobOpenAppViewState = AdViewState::IsShowing;
    Debug::Log("App open ad full screen content opened.");
  };
  ad.onClosed = [self, source, shows] {
    if (shows->ended(*source, kLogName, "closed")) return;
    // Recorded before the state changes, so a repeated close event stops at the check above and
    // does not queue a second load.
    shows->end(*source);
    if (auto* m = self.get()) {
      m->admobOpenAppViewState = AdViewState::Idle;
      m->DisableAppOpenLoading();
      // Readies the next ad one second after closing. The closed ad stays in admobOpenAppView
      // until that load destroys it.
      m->Invoke("LoadAppOpenAd", 1.0f);
    }
    Debug::Log("App open ad full screen content closed.");
  };
  ad.onFailedToOpen = [self, source, shows](const sdk::AdError& error) {
    if (shows->ended(*source, kLogName, "failed-to-open")) return;
    shows->end(*source);
    // The ad object is kept and can be offered again, so no new load is queued.
    if (auto* m = self.get()) m->admobOpenAppViewState = AdViewState::IsLoaded;
    Debug::LogError("App open ad failed to open full screen content with error : " + error.message);
  };
}

void MyAdsManager::ShowOpenAppAdIfAvailable() {
  if (admobOpenAppViewState == AdViewState::IsLoaded) {
    if (admobOpenAppView) admobOpenAppView->show();
    return;
  }
  // Only loads: the ad is not shown when it arrives but waits for the next call.
  Invoke("LoadAppOpenAd", 1.0f);
}

void MyAdsManager::OnAppStateChanged(sdk::AppState state) {
  AdsRemoteConfigManager* holder = config();
  if (state != sdk::AppState::Foreground || !appOpenFlag || !holder || !holder->useAppOpenOnResume) return;
  // Returning from one of these full-screen ads must not put an app-open ad on top of it.
  if (admobInterstitialViewState == AdViewState::IsShowing || admobRewardedViewState == AdViewState::IsShowing ||
      rewardedInterstitialViewState == AdViewState::IsShowing)
    return;
  if (auto* backdrop = UI.AppOpenForegroundLoadingBG.get()) backdrop->setActive(true);
  Invoke("DisableAppOpenLoading", 2.0f);
  // The ad is offered at 1 s while the backdrop is up, and the backdrop goes at 2 s whether or not
  // an ad opened.
  Invoke("ShowOpenAppAdIfAvailable", 1.0f);
}

void MyAdsManager::DisableAppOpenLoading() {
  if (auto* backdrop = UI.AppOpenForegroundLoadingBG.get()) backdrop->setActive(false);
}
