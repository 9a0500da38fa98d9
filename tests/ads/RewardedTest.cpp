/*
 * Checks how the ads manager chooses, shows and pays for rewarded ads, using two scripted
 * networks, a primary and a secondary. Scripts that shape the launch are written first; start()
 * then creates the manager and runs it for eight seconds before a test asks for an ad. Time moves
 * on through runFor(), so delays are checked by comparing the moments recorded by pay() with event
 * times in a network's journal. The memory size passed to start() selects the device tier, which
 * decides the kind of ad that serves a request.
 */
#include <gtest/gtest.h>

#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using K = sdk::ShowEvent::Kind;

namespace {

struct RewardedTest : AdsTest {
  RewardedTest() { primary().script().initializeLatency = 0; }
  // Dereferences the manager that start() creates, so it may be called only after start().
  MyAdsManager& m() { return *rig.manager; }

  // Gets one entry per payment: the size tells how often the reward was paid, the values tell
  // when.
  std::vector<double> paidAt;
  AdAction pay() {
    return [this] { paidAt.push_back(now()); };
  }
  // With memoryMB at 0 the manager comes from createManager(); another value goes to
  // createLiveManager(). The eight seconds let the launch, with its app-open ad, pass before the
  // test acts.
  void start(int memoryMB = 0, const std::function<void(MyAdsManager&)>& configure = {}) {
    if (memoryMB)
      createLiveManager(memoryMB, configure);
    else
      createManager(configure);
    runFor(8);
  }
  static sdk::ShowStep events(std::vector<sdk::ShowEvent> list) {
    sdk::ShowStep s;
    s.events = std::move(list);
    return s;
  }
  // Replaces the whole load script of the format, so it must run before the load it is meant to
  // starve.
  static void noFill(sdk::FormatScript& f) {
    sdk::LoadStep s;
    s.result = sdk::LoadStep::Result::NoFill;
    f.loads.steps = {s};
  }
  // Finds the first entry only, so it suits events that happen once in a test.
  double journalTime(const std::string& prefix) { return primary().journal().firstTime(prefix); }
};

TEST_F(RewardedTest, APrimaryRewardedVideoPaysAFifthOfASecondAfterItsRewardAndIsReloadedAfterTheClose) {
  start();
  m().RequestRewardedVideo();
  runFor(1);
  ASSERT_TRUE(m().IsAdmobRewardedVideoAvailable());
  m().RequestAndShowAdmobBanner();
  runFor(1);
  m().ShowRewardedVideo(pay(), nullptr, nullptr);
  runFor(7);
  ASSERT_EQ(paidAt.size(), 1u);
  // The reward is paid on a frame, not at an exact instant, so the delay may be off by one frame;
  // 1e-6 absorbs rounding.
  EXPECT_NEAR(paidAt[0] - journalTime("event Rewarded reward"), 0.2, kFrame + 1e-6);
  EXPECT_TRUE(m().adsStopInput);
  EXPECT_EQ(logged("Rewarded ad full screen content opened."), 1);
  EXPECT_EQ(logged("Rewarded ad full screen content closed."), 1);
  // The trailing space matters: without it the entries of "load RewardedInterstitial" would match
  // too.
  auto loads = primary().journal().find("load Rewarded ");
  // Fatal on purpose, because loads[1] is read next. The first load is the test's own request, the
  // second the reload after the close.
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_NEAR(loads[1].time - journalTime("event Rewarded closed"), 1.0, kFrame + 1e-6);
  EXPECT_EQ(m().admobBannerViewState, AdViewState::IsShowing) << "the banner is back after the close";
  EXPECT_FALSE(MyAdsManager::launch().onRewardedVideoAdsCompleteAction);
}

TEST_F(RewardedTest, ALateRewardEventPaysOnlyWithinThreeTenthsOfASecondOfTheClose) {
  struct Case {
    // Seconds from the close to the reward event; a negative value leaves the reward event out.
    double rewardAfterClose;
    bool pays;
  };
  for (const Case& c : {Case{0.25, true}, Case{0.4, false}, Case{-1, false}}) {
    relaunch();
    // Set again after each relaunch, since the constructor's setting was made before it.
    primary().script().initializeLatency = 0;
    std::vector<sdk::ShowEvent> list = {sdk::ShowEvent::make(K::Opened, 0.1), sdk::ShowEvent::make(K::Closed, 1)};
    // Event times count from the show and the close is at 1 s, so 0.25 puts the reward at 1.25 s,
    // inside the 0.3 s limit, and 0.4 puts it at 1.4 s, beyond it.
    if (c.rewardAfterClose >= 0) list.push_back(sdk::ShowEvent::make(K::Reward, 1 + c.rewardAfterClose));
    primary().script().rewarded.shows.steps = {events(list)};
    // The vector belongs to the fixture and outlives a relaunch; a payment from the case before
    // would otherwise be counted here.
    paidAt.clear();
    start();
    m().RequestRewardedVideo();
    runFor(1);
    m().ShowRewardedVideo(pay(), nullptr, nullptr);
    runFor(3);
    EXPECT_EQ(paidAt.size(), c.pays ? 1u : 0u) << "reward " << c.rewardAfterClose << " s after the close";
  }
}

TEST_F(RewardedTest, WithNoSourceTheUpperTierAsksForOneASecondLaterFromItsPreferredNetwork) {
  for (bool unityPreferred : {false, true}) {
    relaunch();
    primary().script().initializeLatency = 0;
    // Together with the missing RequestRewardedVideo() call, this leaves the primary network with
    // neither kind of rewarded ad to show.
    noFill(primary().script().rewardedInterstitial);
    nlohmann::json doc = allOn();
    doc["AdmobPriority"] = !unityPreferred;
    serveConfig(doc);
    start(0, [](MyAdsManager& mm) { mm.unityRewardedId.clear(); });
    // Drops the messages of the launch, so that the "Loading Ad: " count below covers this request
    // alone. The journal is not cleared and still holds the launch.
    log.clear();
    double asked = now();
    m().ShowRewardedVideo(pay(), nullptr, nullptr);
    EXPECT_EQ(primary().journal().count("show"), 1) << "only the start's app-open was ever shown";
    // Just past the one-second delay, so the load has been asked for when the checks run.
    runFor(1.1);
    if (unityPreferred) {
      EXPECT_EQ(logged("Loading Ad: "), 1);
      EXPECT_EQ(primary().journal().count("load Rewarded "), 0);
    } else {
      auto loads = primary().journal().find("load Rewarded ");
      ASSERT_EQ(loads.size(), 1u);
      EXPECT_NEAR(loads[0].time - asked, 1.0, kFrame + 1e-6);
    }
    EXPECT_TRUE(paidAt.empty());
  }
}

TEST_F(RewardedTest, TheUnityPreferenceShowsTheSecondaryVideoAndASecondRequestWhileItShowsIsRefused) {
  nlohmann::json doc = allOn();
  doc["AdmobPriority"] = false;
  serveConfig(doc);
  start();
  int first = 0, second = 0;
  // Each request gets its own counter, which shows whose action the single reward runs; a shared
  // counter could not tell the two apart.
  m().ShowRewardedVideo([&] { ++first; }, nullptr, nullptr);
  runFor(1);
  m().ShowRewardedVideo([&] { ++second; }, nullptr, nullptr);
  runFor(7);
  // The showing video's reward pays the request it was shown for, never a later one.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(logged("Unity Ads Rewarded Ad Completed"), 1);
  // The second request never reaches the network: one full-screen ad at a time.
  EXPECT_EQ(secondary().journal().count(std::string("show ") + kUnityRewarded), 1);
  EXPECT_FALSE(log.contains("ALREADY_SHOWING"));
}

TEST_F(RewardedTest, TheMiddleTierServesRewardedRequestsWithTheRewardedInterstitial) {
  // 3000 MB puts the manager on the middle tier, where the launch already loads the rewarded
  // interstitial and no request is needed first.
  start(3000);
  ASSERT_EQ(m().rewardedInterstitialViewState, AdViewState::IsLoaded);
  EXPECT_TRUE(m().IsAdmobRewardedVideoAvailable()) << "on this tier the rewarded interstitial counts";
  m().ShowRewardedVideo(pay(), nullptr, nullptr);
  runFor(7);
  EXPECT_EQ(paidAt.size(), 1u);
  EXPECT_EQ(primary().journal().count("show RewardedInterstitial"), 1);
  // Zero over the whole run, launch included: this tier does not load the plain rewarded video at
  // all here.
  EXPECT_EQ(primary().journal().count("load Rewarded "), 0);
}

TEST_F(RewardedTest, OnTheMiddleTierAnEarlyCloseRunsOnlyTheManagersCleanUp) {
  sdk::ShowStep early;
  early.outcome = sdk::ShowStep::Outcome::CloseEarly;
  early.duration = 1;
  primary().script().rewardedInterstitial.shows.steps = {early};
  start(3000);
  m().ShowRewardedVideo(pay(), nullptr, nullptr);
  EXPECT_TRUE(MyAdsManager::launch().onRewardedVideoAdsCompleteAction == nullptr) << "not stored below the upper tier";
  EXPECT_TRUE(MyAdsManager::launch().onRewardedInterstitialSkipAction) << "the manager's own clean-up";
  // Covers the one-second show and the short wait after the close, by which time both stored
  // actions must be gone.
  runFor(2);
  EXPECT_TRUE(paidAt.empty());
  EXPECT_FALSE(MyAdsManager::launch().onRewardedInterstitialCompleteAction);
  EXPECT_FALSE(MyAdsManager::launch().onRewardedInterstitialSkipAction);
}

TEST_F(RewardedTest, OnTheMiddleTierWithNothingLoadedNothingHappensAndNothingIsLogged) {
  noFill(primary().script().rewardedInterstitial);
  start(3000);
  // Must follow start(), whose own messages would make the check for an empty log fail.
  log.clear();
  m().ShowRewardedVideo(pay(), nullptr, nullptr);
  runFor(2);
  EXPECT_TRUE(log.entries().empty());
  EXPECT_TRUE(paidAt.empty());
}

TEST_F(RewardedTest, TheLowestTierHasNoVideo) {
  start(2048);
  m().ShowRewardedVideo(pay(), nullptr, nullptr);
  // Checked before time moves on: the refusal is logged within the call itself.
  EXPECT_EQ(logged("no video ad to show"), 1);
  EXPECT_FALSE(MyAdsManager::launch().onRewardedVideoAdsCompleteAction);
  runFor(2);
  EXPECT_TRUE(paidAt.empty());
}

// Pits the reward event against the close, on either side of it. A close without a reward leads to
// the skip 0.2 s later, so a reward 0.05 s after the close still arrives in time to pay and to
// prevent the skip. In each case exactly one of the two actions runs.
TEST_F(RewardedTest, RewardAgainstSkipOnTheRewardedInterstitial) {
  struct Case {
    const char* name;
    double rewardAt;  // < 0: no reward event
    bool paid;
    bool skipped;
  };
  const Case cases[] = {
      {"reward 0.05 s before the close", 0.95, true, false},
      {"reward 0.5 s before the close", 0.5, true, false},
      {"reward 0.05 s after the close", 1.05, true, false},
      {"closed without a reward", -1, false, true},
  };
  for (const Case& c : cases) {
    relaunch();
    primary().script().initializeLatency = 0;
    std::vector<sdk::ShowEvent> list = {sdk::ShowEvent::make(K::Opened, 0.1), sdk::ShowEvent::make(K::Closed, 1)};
    if (c.rewardAt >= 0) list.push_back(sdk::ShowEvent::make(K::Reward, c.rewardAt));
    primary().script().rewardedInterstitial.shows.steps = {events(list)};
    start();
    int paid = 0;
    std::vector<double> skippedAt;
    // Event times count from the show, so this is the zero point for the skip time.
    double shown = now();
    m().ShowRewardedInterstitialAd([&] { ++paid; }, [&] { skippedAt.push_back(now()); });
    runFor(2);
    EXPECT_EQ(paid, c.paid ? 1 : 0) << c.name;
    EXPECT_EQ(skippedAt.size(), c.skipped ? 1u : 0u) << c.name;
    if (c.skipped && !skippedAt.empty()) {
      // The close at 1 s plus the 0.2 s wait gives 1.2 s; the event and the wait can each slip by
      // a frame, hence two frames.
      EXPECT_NEAR(skippedAt[0] - shown, 1.2, 2 * kFrame) << c.name;
    }
    EXPECT_EQ(logged("Rewarded interstitial ad full screen content closed."), 1) << c.name;
    // Leaves out the late reward, which comes after the close; the case without a reward has -1
    // and is checked too.
    if (c.rewardAt < 1) {
      EXPECT_FALSE(m().isRewardedInterstitialGranted) << c.name << ": lowered by the close";
    }
  }
}

TEST_F(RewardedTest, ARewardedInterstitialRequestWithNothingLoadedStartsALoadAndRunsNoAction) {
  noFill(primary().script().rewardedInterstitial);
  start();
  sdk::LoadStep ok;
  // Lets the next load succeed. It is set after start(), so that the launch still ends with
  // nothing loaded.
  primary().script().rewardedInterstitial.loads.steps = {ok};
  int ran = 0;
  int loads = primary().journal().count("load RewardedInterstitial");
  m().ShowRewardedInterstitialAd([&] { ++ran; }, [&] { ++ran; });
  // The load starts inside the call, before a frame has run.
  EXPECT_EQ(primary().journal().count("load RewardedInterstitial"), loads + 1);
  runFor(2);
  // The actions are dropped rather than kept for the new ad: it becomes ready within the two
  // seconds, yet neither action runs.
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(m().IsRewardedInterstitialAdReady());
}

TEST_F(RewardedTest, APrimaryVideoThatFailsToOpenKeepsItsAdAndEmptiesTheSlotHalfASecondLater) {
  sdk::ShowStep fail;
  fail.outcome = sdk::ShowStep::Outcome::FailToOpen;
  primary().script().rewarded.shows.steps = {fail};
  start();
  m().RequestRewardedVideo();
  runFor(1);
  m().ShowRewardedVideo(pay(), nullptr, nullptr);
  // The checks stand on both sides of the half-second mark: at 0.4 s the action is still stored,
  // at 0.9 s it is gone.
  runFor(0.4);
  EXPECT_EQ(m().admobRewardedViewState, AdViewState::IsLoaded);
  EXPECT_TRUE(MyAdsManager::launch().onRewardedVideoAdsCompleteAction);
  runFor(0.5);
  EXPECT_FALSE(MyAdsManager::launch().onRewardedVideoAdsCompleteAction);
  EXPECT_TRUE(paidAt.empty());
}

TEST_F(RewardedTest, ASkippedSecondaryVideoPaysNothingAndIsNotLoadedAgain) {
  sdk::PlacementShowStep skip;
  skip.outcome = sdk::PlacementShowStep::Outcome::Skipped;
  skip.duration = 1;
  // Goes into the secondary network's defaults, not into the script of one placement.
  secondary().script().defaults.shows.steps = {skip};
  nlohmann::json doc = allOn();
  doc["AdmobPriority"] = false;
  serveConfig(doc);
  start();
  // Removes the launch's load message for this placement, so a count of 0 below means no reload.
  log.clear();
  m().ShowRewardedVideo(pay(), nullptr, nullptr);
  runFor(3);
  EXPECT_TRUE(paidAt.empty());
  EXPECT_EQ(logged(std::string("Loading Ad: ") + kUnityRewarded), 0);
  EXPECT_EQ(logged("Unity Ads Rewarded Ad Completed"), 0);
}

}  // namespace
