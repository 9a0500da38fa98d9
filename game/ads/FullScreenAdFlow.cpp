/*
 * Runs the load and event handling shared by three full-screen formats, working on the manager's
 * fields through member pointers. A load fills the slot and calls the loaded step, and subscribe
 * then wires the ad's events to the slot's state. Callbacks hold a copy of the flow and a checked
 * reference to the manager, because they can run after the caller has returned.
 */
#include "game/ads/FullScreenAdFlow.h"

#include <memory>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "game/ads/EndedShowFilter.h"

template <class Ad>
void FullScreenAdFlow<Ad>::load(MyAdsManager& manager, const std::string& unitId, void (*loaded)(MyAdsManager&),
                                void (*failed)(MyAdsManager&)) const {
  // Set before the request, because the callback accepts an ad only while the slot is IsLoading.
  manager.*state = AdViewState::IsLoading;
  if (auto& held = manager.*view) {
    held->destroy();
    held.reset();
  }
  engine::Ref<MyAdsManager> self(&manager);
  FullScreenAdFlow flow = *this;
  Ad::load(unitId, sdk::AdRequest{},
           [self, flow, loaded, failed](std::shared_ptr<Ad> ad, std::optional<sdk::AdError> error) {
             MyAdsManager* m = self.get();
             if (!m || m->*flow.state != AdViewState::IsLoading) {
               // Nobody will hold this ad, so it is released here.
               if (ad) ad->destroy();
               return;
             }
             if (error || !ad) {
               m->*flow.state = AdViewState::Idle;
               if (failed) failed(*m);
               return;
             }
             m->*flow.view = ad;
             m->*flow.state = AdViewState::IsLoaded;
             // Runs last, so the loaded step finds the ad in the slot and can subscribe to it.
             loaded(*m);
           });
}

// The slot must already hold an ad, since the view is dereferenced without a check.
template <class Ad>
void FullScreenAdFlow<Ad>::subscribe(MyAdsManager& manager, FullScreenAdHooks hooks) const {
  engine::Ref<MyAdsManager> self(&manager);
  FullScreenAdFlow flow = *this;
  Ad& ad = *(manager.*view);
  // The handlers live in the ad and run only while it delivers an event, so the ad outlives them.
  const sdk::FullScreenAd* source = &ad;
  // One filter shared by the three handlers, so an end seen by one also silences the others.
  auto shows = std::make_shared<EndedShowFilter>();
  ad.onOpened = [self, flow, source, shows] {
    if (shows->ended(*source, flow.logName, "opened")) return;
    if (auto* m = self.get()) {
      m->*flow.state = AdViewState::IsShowing;
      if (m->admobBannerViewState == AdViewState::IsShowing) m->HideAdmobBanner();
    }
    engine::Debug::Log(std::string(flow.logName) + " full screen content opened.");
  };
  ad.onClosed = [self, flow, hooks, source, shows] {
    if (shows->ended(*source, flow.logName, "closed")) return;
    // Marked before the hooks run, so a repeated close cannot run them twice.
    shows->end(*source);
    MyAdsManager* m = self.get();
    if (m) {
      m->*flow.state = AdViewState::Idle;
      if (hooks.closing) hooks.closing(*m);
    }
    engine::Debug::Log(std::string(flow.logName) + " full screen content closed.");
    if (m && hooks.closed) hooks.closed(*m);
  };
  ad.onFailedToOpen = [self, flow, hooks, source, shows](const sdk::AdError&) {
    if (shows->ended(*source, flow.logName, "failed-to-open")) return;
    shows->end(*source);
    if (auto* m = self.get()) {
      // The ad stays in the slot and can be shown again; its next show has a higher serial and
      // passes the filter.
      m->*flow.state = AdViewState::IsLoaded;
      if (hooks.failedToOpen) hooks.failedToOpen(*m);
    }
  };
}

template struct FullScreenAdFlow<sdk::InterstitialAd>;
template struct FullScreenAdFlow<sdk::RewardedAd>;
template struct FullScreenAdFlow<sdk::RewardedInterstitialAd>;
