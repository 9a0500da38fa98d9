/*
 * Checks when an interstitial request leads to a show, a load or nothing, and what a finished show
 * leaves behind. A request is dropped during the capping pause or while a full-screen ad is up;
 * otherwise preference and readiness pick one of two networks. A close on the primary network
 * starts the pause, brings up the banner and reloads the ad 0.2 s later. start() or another
 * creation of the manager must come before m(), which dereferences the rig's pointer.
 */
#include <gtest/gtest.h>

#include "tests/ads/AdsTestSupport.h"

using namespace adstest;

namespace {

struct InterstitialTest : AdsTest {
  InterstitialTest() {
    primary().script().initializeLatency = 0;
    sdk::ShowStep step;
    step.duration = 2;
    primary().script().interstitial.shows.steps = {step};
  }
  MyAdsManager& m() { return *rig.manager; }
  int primaryShows() { return primary().journal().count("show Interstitial"); }
  int secondaryShows() { return secondary().journal().count(std::string("show ") + kUnityInterstitial); }
  void start(const std::function<void(MyAdsManager&)>& configure = {}) {
    createManager(configure);
    runFor(8);
  }
  // Shows the loaded primary interstitial and waits for its close.
  void showAndClose() {
    ASSERT_EQ(m().admobInterstitialViewState, AdViewState::IsLoaded);
    m().ShowInterstitialAds();
    // The journal keeps earlier closes, so the wait compares with closes_ and ends at the next
    // one; a test may therefore call this repeatedly without stopping at an old close.
    ASSERT_TRUE(runUntil([&] { return primary().journal().count("event Interstitial closed") > closes_; }, 5));
    ++closes_;
  }
  int closes_ = 0;
};

TEST_F(InterstitialTest, AfterACloseTheCappingPauseDropsRequestsForItsGameTime) {
  start();
  showAndClose();
  EXPECT_EQ(logged("Interstitial ad full screen content opened."), 1);
  EXPECT_EQ(logged("Interstitial ad full screen content closed."), 1);
  double closedAt = now();
  EXPECT_FALSE(m().isShowInterNow);
  runFor(1);
  EXPECT_EQ(m().admobInterstitialViewState, AdViewState::IsLoaded) << "reloaded 0.2 s after the close";
  // Requests are made on every frame until 9.8 s after the close. The pause is ten seconds, so the
  // bound leaves room for frame rounding, and the extra 0.3 s takes the clock past its end.
  while (now() - closedAt < 9.8) {
    m().ShowInterstitialAds();
    frame();
  }
  EXPECT_EQ(primaryShows(), 1);
  EXPECT_EQ(secondaryShows(), 0);
  runFor(0.3);
  EXPECT_TRUE(m().isShowInterNow);
  m().ShowInterstitialAds();
  EXPECT_EQ(primaryShows(), 2);
}

TEST_F(InterstitialTest, ThePauseDoesNotRunDownWhileTheGameIsPaused) {
  start();
  showAndClose();
  // Frames still run at scale 0, but the pause counts game time: twenty seconds of waiting take
  // nothing off it, and the full ten are needed once the scale is back at 1, so it is not over at
  // 9.9 s and is over at 10.1 s.
  engine::Time::setTimeScale(0);
  runFor(20);
  EXPECT_FALSE(m().isShowInterNow);
  engine::Time::setTimeScale(1);
  runFor(9.9);
  EXPECT_FALSE(m().isShowInterNow);
  runFor(0.2);
  EXPECT_TRUE(m().isShowInterNow);
}

TEST_F(InterstitialTest, ACappingTimeOfZeroFromTheConfigurationEndsThePauseOnTheNextFrame) {
  nlohmann::json doc = allOn();
  // A missing key is read as 0, which replaces the manager's default of ten seconds.
  doc.erase("CappingTime");
  serveConfig(doc);
  start();
  ASSERT_EQ(m().cappingTime, 0);
  showAndClose();
  EXPECT_FALSE(m().isShowInterNow);
  frame();
  EXPECT_TRUE(m().isShowInterNow);
}

// The secondary network counts as ready when its identifier is set; the table varies nothing else
// about it. In "unity, secondary not configured", AdmobPriority is false and the identifier is
// cleared, so the loaded primary ad is shown against the preference.
TEST_F(InterstitialTest, TheNetworkIsChosenAtShowTimeByPreferenceAndReadiness) {
  struct Case {
    const char* name;
    bool unityPreferred;
    bool primaryLoaded;
    bool secondaryConfigured;
    const char* expected;  // "primary", "secondary", "primary load", "secondary load"
  };
  const Case cases[] = {
      {"admob, loaded", false, true, true, "primary"},
      {"admob, not loaded, secondary ready", false, false, true, "secondary"},
      {"admob, nothing", false, false, false, "primary load"},
      {"unity, both ready", true, true, true, "secondary"},
      {"unity, secondary not configured", true, true, false, "primary"},
      {"unity, nothing", true, false, false, "secondary load"},
  };
  for (const Case& c : cases) {
    relaunch();
    primary().script().initializeLatency = 0;
    nlohmann::json doc = allOn();
    doc["AdmobPriority"] = !c.unityPreferred;
    serveConfig(doc);
    if (!c.primaryLoaded) {
      sdk::LoadStep noFill;
      noFill.result = sdk::LoadStep::Result::NoFill;
      primary().script().interstitial.loads.steps = {noFill};
    }
    start([&](MyAdsManager& mm) {
      if (!c.secondaryConfigured) mm.unityInterstitalId.clear();
    });
    ASSERT_EQ(m().admobInterstitialViewState == AdViewState::IsLoaded, c.primaryLoaded) << c.name;
    int loadsBefore = primary().journal().count("load Interstitial");
    log.clear();
    m().ShowInterstitialAds();
    // Shows are looked at before loads, because a show settles the choice. A secondary load is
    // recognised by its log line, which is why the log is cleared between the start and the
    // request.
    std::string got = primary().journal().count("show Interstitial")                          ? "primary"
                      : secondary().journal().count("show ")                                   ? "secondary"
                      : primary().journal().count("load Interstitial") > loadsBefore           ? "primary load"
                      : log.contains("Loading Ad: ")                                           ? "secondary load"
                                                                                               : "nothing";
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(InterstitialTest, ARequestWhileAnyFullScreenAdShowsStartsNothing) {
  struct Case {
    const char* name;
    bool secondaryFirst;  // the ad on screen is the secondary network's
  };
  for (const Case& c : {Case{"primary interstitial on screen", false}, Case{"secondary interstitial on screen", true}}) {
    relaunch();
    primary().script().initializeLatency = 0;
    // Five seconds outlast the refused rounds: these end 3 s after the show began, and the final
    // wait takes the clock to 7 s, past the close.
    sdk::ShowStep longShow;
    longShow.duration = 5;
    primary().script().interstitial.shows.steps = {longShow};
    sdk::PlacementShowStep secondaryShow;
    secondaryShow.duration = 5;
    secondary().script().defaults.shows.steps = {secondaryShow};
    start();
    if (c.secondaryFirst) m().ShowUnityInterstitial();
    else m().ShowInterstitialAds();
    runFor(0.5);
    int primaryBefore = primaryShows(), secondaryBefore = secondaryShows();
    for (int i = 0; i < 5; ++i) {
      m().ShowInterstitialAds();
      m().ShowUnityInterstitial();
      runFor(0.5);
    }
    EXPECT_EQ(primaryShows(), primaryBefore) << c.name;
    EXPECT_EQ(secondaryShows(), secondaryBefore) << c.name;
    EXPECT_TRUE(m().fullScreenAdShowing()) << c.name;
    runFor(4);
    EXPECT_FALSE(m().fullScreenAdShowing()) << c.name << ": the ad has ended";
  }
}

TEST_F(InterstitialTest, AnInterstitialClosedWhileOfflineIsReloadedWhenTheNetworkReturns) {
  start();
  ASSERT_EQ(m().admobInterstitialViewState, AdViewState::IsLoaded);
  m().ShowInterstitialAds();
  runFor(0.5);
  // The connection drops while the ad is on screen, so the close at about 2 s finds no network for
  // its reload.
  setOnline(false);
  ASSERT_TRUE(runUntil([&] { return m().admobInterstitialViewState == AdViewState::Idle; }, 5));
  int loads = primary().journal().count("load Interstitial");
  runFor(30);
  EXPECT_EQ(primary().journal().count("load Interstitial"), loads) << "nothing is asked while offline";
  EXPECT_EQ(m().admobInterstitialViewState, AdViewState::Idle);
  setOnline(true);
  ASSERT_TRUE(runUntil([&] { return m().admobInterstitialViewState == AdViewState::IsLoaded; }, 5));
  EXPECT_EQ(primary().journal().count("load Interstitial"), loads + 1);
  runFor(10);
  EXPECT_EQ(primary().journal().count("load Interstitial"), loads + 1) << "one reload, not one per wait";
}

TEST_F(InterstitialTest, OnTheLowerTiersTheUninitialisedSecondaryNetworkAnswersWithAShowFailure) {
  sdk::LoadStep noFill;
  noFill.result = sdk::LoadStep::Result::NoFill;
  primary().script().interstitial.loads.steps = {noFill};
  // At 3000 MB the live start leaves the secondary network uninitialised, yet its identifier is
  // set, so with no primary ad it is still the one chosen to show.
  platform.memoryMB = 3000;
  createLiveManager(3000, [](MyAdsManager& mm) {
    mm.unityInterstitalId = kUnityInterstitial;
  });
  runFor(8);
  ASSERT_EQ(secondary().journal().count("initialize"), 0);
  engine::Time::setTimeScale(0);  // asked from the pause screen
  m().ShowInterstitialAds();
  runFor(0.2);
  EXPECT_TRUE(log.has(std::string("Error showing Ad Unit ") + kUnityInterstitial +
                      ": NOT_INITIALIZED - The SDK is not initialized"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  runFor(0.6);
  EXPECT_EQ(logged(std::string("Loading Ad: ") + kUnityInterstitial), 1);
  EXPECT_EQ(secondary().journal().count("load "), 0) << "the reload only logs on this tier";
}

TEST_F(InterstitialTest, ThePrimaryCloseShowsTheBannerEvenIfItWasNeverRequested) {
  nlohmann::json doc = allOn();
  // BannerShow off keeps the banner from being requested, so the view seen later comes from the
  // close itself, which does not follow that rule.
  doc["BannerShow"] = false;
  serveConfig(doc);
  start();
  ASSERT_FALSE(m().admobBannerView);
  showAndClose();
  EXPECT_EQ(m().admobBannerViewState, AdViewState::IsLoading);
  runFor(1);
  EXPECT_EQ(m().admobBannerViewState, AdViewState::IsShowing);
  EXPECT_TRUE(rig.simpleBanner->activeSelf());
}

TEST_F(InterstitialTest, AnAdThatFailsToOpenIsKeptForTheNextRequestWithoutACappingPause) {
  sdk::ShowStep fail;
  fail.outcome = sdk::ShowStep::Outcome::FailToOpen;
  sdk::ShowStep watch;
  watch.duration = 1;
  // The steps are used in order: the first show fails to open, the second runs for one second.
  // Both go to the same ad object, so the failure must not destroy it.
  primary().script().interstitial.shows.steps = {fail, watch};
  start();
  auto ad = m().admobInterstitialView;
  m().ShowInterstitialAds();
  EXPECT_EQ(m().admobInterstitialViewState, AdViewState::IsShowing);
  runFor(0.5);
  EXPECT_EQ(m().admobInterstitialViewState, AdViewState::IsLoaded);
  EXPECT_TRUE(m().isShowInterNow);
  EXPECT_EQ(m().admobInterstitialView, ad);
  m().ShowInterstitialAds();
  // The failed attempt is in the journal too, hence 2.
  EXPECT_EQ(primaryShows(), 2);
}

}  // namespace
