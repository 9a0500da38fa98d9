/*
 * Follows the primary network's banner through requests, hides, taps, failed loads, interstitials
 * and a lost connection. The tests compare the manager's view state, the simpleBanner object that
 * mirrors it and the network's journal of calls, since these can change separately. The fixture
 * runs a manager for 7 s without asking for a banner, so each test starts from Idle with no banner
 * load made.
 */
#include <gtest/gtest.h>

#include "tests/ads/AdsTestSupport.h"

using namespace adstest;

namespace {

struct BannerTest : AdsTest {
  BannerTest() {
    rig = createManager([](MyAdsManager& m) { m.bannerPosition = sdk::AdPosition::BottomLeft; });
    runFor(7);  // initialised, formats loaded
  }
  MyAdsManager& m() { return *rig.manager; }
  AdViewState state() { return m().admobBannerViewState; }
  bool mirrored() { return rig.simpleBanner->activeSelf(); }
  int loads() { return primary().journal().count("load Banner"); }
};

TEST_F(BannerTest, TheFirstRequestCreatesTheViewAndTheLoadedEventTurnsTheMirrorOn) {
  m().RequestAndShowAdmobBanner();
  EXPECT_EQ(state(), AdViewState::IsLoading);
  ASSERT_TRUE(m().admobBannerView);
  EXPECT_EQ(m().admobBannerView->position(), sdk::AdPosition::BottomLeft);
  EXPECT_EQ(m().admobBannerView->size(), sdk::AdSize::banner());
  EXPECT_EQ(m().admobBannerView->unitId(), "ca-app-pub-3940256099942544/6300978111");
  EXPECT_FALSE(mirrored());
  runFor(1);
  EXPECT_EQ(state(), AdViewState::IsShowing);
  EXPECT_TRUE(mirrored());
  EXPECT_EQ(primary().journal().count("banner show"), 0) << "the loaded event does not call show";
}

TEST_F(BannerTest, RequestsWhileLoadingOrShowingDoNothing) {
  m().RequestAndShowAdmobBanner();
  // This request arrives while loading and the later one while showing; a load count still at 1
  // proves that both were dropped.
  m().RequestAndShowAdmobBanner();
  EXPECT_EQ(state(), AdViewState::IsLoading);
  runFor(1);
  m().RequestAndShowAdmobBanner();
  runFor(1);
  EXPECT_EQ(state(), AdViewState::IsShowing);
  EXPECT_EQ(loads(), 1);
  EXPECT_EQ(primary().journal().count("banner show"), 0);
}

TEST_F(BannerTest, HideAndShowAgain) {
  // Switched on by hand so that the hide has something to switch off before any banner was
  // requested.
  rig.simpleBanner->setActive(true);
  m().HideAdmobBanner();
  EXPECT_FALSE(mirrored()) << "hide while Idle switches only the mirror off";
  EXPECT_EQ(state(), AdViewState::Idle);
  EXPECT_EQ(primary().journal().count("banner hide"), 0);

  m().RequestAndShowAdmobBanner();
  runFor(1);
  m().HideAdmobBanner();
  EXPECT_EQ(state(), AdViewState::IsLoaded);
  EXPECT_FALSE(m().admobBannerView->visible());
  EXPECT_FALSE(mirrored());
  // The hidden view still holds its ad, so this request shows it at once: the state is checked
  // without running a frame, and the load count stays at 1.
  m().RequestAndShowAdmobBanner();
  EXPECT_EQ(state(), AdViewState::IsShowing);
  EXPECT_TRUE(m().admobBannerView->visible());
  EXPECT_TRUE(mirrored());
  EXPECT_EQ(loads(), 1);
}

TEST_F(BannerTest, AfterATapAndReturnTheNextRequestWaitsForTheViewsNextAd) {
  // A short refresh brings the view's next ad within the 3 s wait at the end of the test.
  primary().script().banner.refreshSeconds = 3;
  m().RequestAndShowAdmobBanner();
  runFor(1);
  // The state is still IsShowing 0.2 s after the tap and is Idle by 1.2 s, once the 1.0 given to
  // click has passed.
  m().admobBannerView->click(1.0);
  runFor(0.2);
  EXPECT_EQ(state(), AdViewState::IsShowing);
  runFor(1);
  EXPECT_EQ(state(), AdViewState::Idle);
  EXPECT_FALSE(mirrored());
  m().RequestAndShowAdmobBanner();
  EXPECT_EQ(state(), AdViewState::IsLoading);
  EXPECT_EQ(m().admobBannerView->loadCalls(), 1) << "no new load of the existing view";
  EXPECT_FALSE(mirrored());
  ASSERT_TRUE(runUntil([&] { return mirrored(); }, 3));
  EXPECT_EQ(state(), AdViewState::IsShowing) << "back with the view's refreshed ad";
}

TEST_F(BannerTest, AFailedLoadGoesBackToIdleWithTheMirrorOff) {
  sdk::LoadStep fail;
  fail.result = sdk::LoadStep::Result::Error;
  // One failing step is scripted, for the first load. The second request finds the view already
  // created and starts no load, so the state stays at IsLoading.
  primary().script().banner.loads.steps = {fail};
  rig.simpleBanner->setActive(true);
  m().RequestAndShowAdmobBanner();
  runFor(1);
  EXPECT_EQ(state(), AdViewState::Idle);
  EXPECT_FALSE(mirrored());
  m().RequestAndShowAdmobBanner();
  EXPECT_EQ(state(), AdViewState::IsLoading);
  runFor(2);
  EXPECT_EQ(state(), AdViewState::IsLoading) << "no retry: only the view's own events move it";
  EXPECT_EQ(loads(), 1);
}

TEST_F(BannerTest, AnInterstitialHidesTheBannerAndItsCloseBringsItBack) {
  m().RequestAndShowAdmobBanner();
  runFor(1);
  // The interstitial must already be loaded from the fixture's 7 s; otherwise the hidden banner
  // below could not be put down to it.
  ASSERT_EQ(m().admobInterstitialViewState, AdViewState::IsLoaded);
  m().ShowInterstitialAds();
  runFor(0.5);
  EXPECT_EQ(state(), AdViewState::IsLoaded);
  EXPECT_FALSE(mirrored());
  EXPECT_FALSE(m().admobBannerView->visible());
  // Nothing here closes the interstitial or asks for the banner again; both happen within these 6
  // s.
  runFor(6);
  EXPECT_EQ(state(), AdViewState::IsShowing);
  EXPECT_TRUE(mirrored());
  EXPECT_TRUE(m().admobBannerView->visible());
}

TEST_F(BannerTest, WithoutAConnectionARequestDoesNothingAtAll) {
  // The connection drops only after the fixture has initialised everything, so being offline is
  // what stops the request, before a view is even created.
  setOnline(false);
  m().RequestAndShowAdmobBanner();
  runFor(1);
  EXPECT_FALSE(m().admobBannerView);
  EXPECT_EQ(state(), AdViewState::Idle);
  EXPECT_EQ(primary().journal().count("banner create"), 0);
}

}  // namespace
