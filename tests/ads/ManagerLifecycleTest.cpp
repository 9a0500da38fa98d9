/*
 * Runs a whole ads manager against scripted networks on a simulated frame clock, from launch
 * through its first loads to a lost connection, duplicates and teardown. A test serves the
 * configuration and sets the connection before it creates the manager, because the start sequence
 * acts on both. It then advances time with runFor or runUntil and reads the network journals, the
 * log and the manager's fields. The launch() state belongs to one launch, so a test that loops
 * over cases begins each with relaunch().
 */
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "game/ads/RUZ_AdsManager.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;

namespace {

// With no scripted delay in initialisation, offsets measured from "init complete" show the
// manager's own waits.
struct LifecycleTest : AdsTest {
  LifecycleTest() { primary().script().initializeLatency = 0; }
  // Real time of the manager's "Initialized".
  double initializedAt() { return primary().journal().firstTime("init complete"); }
};

TEST_F(LifecycleTest, MemoryTiersSetTheFlagsTheIdentifiersAndWhichFormatsLoad) {
  struct Case {
    const char* name;
    bool live;
    int memory;
    bool twoGb, threeGb, aboveThree, aboveFour;
    const char* banner;
    const char* interstitial;
    bool rewardedInterstitialLoads, appOpenLoads, secondaryInitialised;
  };
  // The live rows straddle each limit by one megabyte: 2560 sets only twoGb and 2561 adds threeGb,
  // 3584 and 3585 bracket aboveThree, 4608 and 4609 bracket aboveFour. The flags accumulate, so a
  // larger device keeps the lower ones. The last row has less memory than any live one yet sets
  // all four, because test identifiers bypass the tiers.
  const Case cases[] = {
      {"live 2560", true, 2560, true, false, false, false, "live/banner-2gb", "live/interstitial-2gb", false, false,
       false},
      {"live 2561", true, 2561, true, true, false, false, "live/banner-3gb", "live/interstitial-3gb", true, false,
       false},
      {"live 3000", true, 3000, true, true, false, false, "live/banner-3gb", "live/interstitial-3gb", true, false,
       false},
      {"live 3584", true, 3584, true, true, false, false, "live/banner-3gb", "live/interstitial-3gb", true, false,
       false},
      {"live 3585", true, 3585, true, true, true, false, "live/banner-3gb", "live/interstitial-3gb", true, true, true},
      {"live 4608", true, 4608, true, true, true, false, "live/banner-3gb", "live/interstitial-3gb", true, true, true},
      {"live 4609", true, 4609, true, true, true, true, "live/banner-3gb", "live/interstitial-3gb", true, true, true},
      {"test 2048", false, 2048, true, true, true, true, "ca-app-pub-3940256099942544/6300978111",
       "ca-app-pub-3940256099942544/1033173712", true, true, true},
  };
  for (const Case& c : cases) {
    relaunch();
    // Set again for each case, since the fixture's constructor ran before this relaunch.
    primary().script().initializeLatency = 0;
    platform.memoryMB = c.memory;
    AdsRig& r = c.live ? createLiveManager(c.memory) : createManager();
    // Read before any frame runs, so the tier flags must already be decided when creation returns.
    EXPECT_EQ(MyAdsManager::launch().AdsForTwoGB, c.twoGb) << c.name;
    EXPECT_EQ(MyAdsManager::launch().AdsForThreeGB, c.threeGb) << c.name;
    EXPECT_EQ(MyAdsManager::launch().AdsForAboveThreeGB, c.aboveThree) << c.name;
    EXPECT_EQ(MyAdsManager::launch().AdsForAboveFourGB, c.aboveFour) << c.name;
    // Covers the two-second start wait and the last step, 3.6 s after initialisation: about 5.6 s
    // in all.
    runFor(8);
    MyAdsManager& m = *r.manager;
    EXPECT_EQ(m.admobBannerId, c.banner) << c.name;
    EXPECT_EQ(m.admobInterstitialId, c.interstitial) << c.name;
    if (c.live) {
      EXPECT_EQ(m.admobRewardedId, "live/rewarded") << c.name;
      EXPECT_EQ(m.admobRewardedInterstitialId, "live/rewarded-interstitial") << c.name;
      EXPECT_EQ(m.admobOpenAppAdsId, "live/app-open") << c.name;
    }
    auto& j = primary().journal();
    EXPECT_EQ(j.count("load Interstitial " + std::string(c.interstitial)), 1) << c.name;
    EXPECT_EQ(j.count("load RewardedInterstitial") > 0, c.rewardedInterstitialLoads) << c.name;
    EXPECT_EQ(j.count("load AppOpen") > 0, c.appOpenLoads) << c.name;
    // The trailing space matters: without it the text would also match "load
    // RewardedInterstitial".
    EXPECT_EQ(j.count("load Rewarded "), 0) << c.name << ": the rewarded video waits for a request";
    EXPECT_EQ(j.count("load Banner"), 0) << c.name << ": the banner waits for the menu";
    EXPECT_EQ(secondary().journal().count("initialize"), c.secondaryInitialised ? 1 : 0) << c.name;
    if (c.secondaryInitialised) {
      EXPECT_EQ(secondary().testMode(), !c.live) << c.name;
    }
  }
}

TEST_F(LifecycleTest, TheStartSequenceInitialisesAfterTwoSecondsThenLoadsInSixTenthSteps) {
  nlohmann::json doc = allOn();
  // Differs from the manager's initial 10, so the check below can tell a copied value from an
  // untouched one.
  doc["CappingTime"] = 7;
  serveConfig(doc);
  AdsRig& r = createManager();
  double created = now();
  ASSERT_TRUE(runUntil([&] { return r.manager->isAdmobInitialized; }, 3));
  EXPECT_NEAR(firstPrimary("initialize") - created, 2.0, 2 * kFrame);
  EXPECT_EQ(logged("Initialized"), 1);
  // Taken from the journal rather than from now(), which has moved on to the end of the frame
  // where runUntil stopped.
  double t0 = initializedAt();
  runFor(5);
  struct Step {
    double at;
    double time;
    const char* what;
  };
  // Built only after the five seconds have run, because the observed times are read from the
  // journals at this point.
  const Step steps[] = {
      {0.0, firstPrimary("load AppOpen"), "app-open load"},
      {0.6, firstPrimary("load Interstitial"), "interstitial load"},
      {1.2, firstPrimary("load RewardedInterstitial"), "rewarded interstitial load"},
      {2.4, secondary().journal().firstTime("initialize"), "secondary initialisation"},
      {3.6, firstPrimary("show AppOpen"), "app-open offer"},
  };
  // Waits end on frame boundaries, so a step may land up to one frame off; the extra 1e-6 absorbs
  // rounding.
  for (const Step& s : steps) EXPECT_NEAR(s.time - t0, s.at, kFrame + 1e-6) << s.what;
  EXPECT_EQ(r.manager->cappingTime, 7) << "copied when the primary network reported";
  EXPECT_EQ(r.manager->adPriority, AdPriority::Admob);
  EXPECT_EQ(primary().appStateListenerCount(), 1u);
  EXPECT_EQ(logged("unity call"), 1);
}

TEST_F(LifecycleTest, PreferenceAndAppStateSubscriptionFollowTheConfigurationAtInitialisation) {
  nlohmann::json doc = allOn();
  doc["AdmobPriority"] = false;
  doc["UseAppOpenOnResume"] = false;
  serveConfig(doc);
  AdsRig& r = createManager();
  // Past the two-second wait, so initialisation has already used the first document.
  runFor(3);
  EXPECT_EQ(r.manager->adPriority, AdPriority::Unity);
  EXPECT_EQ(primary().appStateListenerCount(), 0u);
  // Turning the flag on later does not subscribe.
  serveConfig(allOn());
  r.holder->InitilizeAndFetch();
  runFor(1);
  // Shows that the second document was applied, so the zero below is not just a fetch still
  // pending.
  EXPECT_TRUE(r.holder->useAppOpenOnResume);
  EXPECT_EQ(primary().appStateListenerCount(), 0u);
}

TEST_F(LifecycleTest, HiddenAdsKeepTheStartSequenceFromInitialisingButNotTheNetworkWatch) {
  nlohmann::json doc = allOn();
  doc["HideAllAds"] = true;
  serveConfig(doc);
  AdsRig& r = createManager();
  runFor(4);
  EXPECT_FALSE(r.manager->isAdmobInitialized);
  EXPECT_EQ(primary().journal().count("initialize"), 0);
  // The watch does not consult HideAllAds: the same manager that stayed idle for four seconds now
  // initialises and loads.
  r.manager->CheckNetworkConnection();
  runFor(3);
  EXPECT_TRUE(r.manager->isAdmobInitialized);
  EXPECT_EQ(logged("Initialized After"), 1);
  EXPECT_EQ(primary().journal().count("load Interstitial"), 1);
  EXPECT_EQ(primary().journal().count("load RewardedInterstitial"), 1);
}

TEST_F(LifecycleTest, OfflineAtStartTheWatchFreezesTheGameUntilTheConnectionReturns) {
  nlohmann::json doc = allOn();
  doc["CappingTime"] = 3;
  serveConfig(doc);
  // Offline, the kept document supplies the flags. Without one they would fall back to false,
  // UseNoInternetPanel included, and the watch would not start.
  keepConfigFromEarlierRun(doc);
  setOnline(false);
  AdsRig& r = createManager();
  runFor(3);
  EXPECT_FALSE(r.manager->isAdmobInitialized);
  EXPECT_TRUE(primary().journal().entries().empty()) << "nothing asked of the network offline";

  r.manager->CheckNetworkConnection();
  runFor(0.25);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(r.noInternetPanel->activeSelf());
  EXPECT_TRUE(r.manager->adsStopInput);
  runFor(2.5);  // checked once a second; still offline
  EXPECT_TRUE(r.noInternetPanel->activeSelf());

  setOnline(true);
  double back = now();
  ASSERT_TRUE(runUntil([&] { return !r.noInternetPanel->activeSelf(); }, 1.5));
  EXPECT_LE(now() - back, 1.0 + kFrame) << "noticed at the next once-a-second check";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(r.manager->adsStopInput);
  // The initialisation delay on this path counts from the moment the panel hides, not from when
  // the connection returned.
  double hidden = now();
  ASSERT_TRUE(runUntil([&] { return r.manager->isAdmobInitialized; }, 3));
  EXPECT_NEAR(firstPrimary("initialize") - hidden, 1.8, 2 * kFrame);
  EXPECT_EQ(logged("Initialized After"), 1);
  // The log is matched on the whole message here, so "Initialized After" does not count as
  // "Initialized". The two texts tell which path initialised the network.
  EXPECT_EQ(logged("Initialized"), 0);
  double t0 = primary().journal().firstTime("init complete");
  runFor(6);
  EXPECT_NEAR(firstPrimary("load Banner") - t0, 0.0, kFrame + 1e-6);
  // This path has its own order: the banner at once, the rewarded interstitial at 0.2 s and the
  // interstitial at 0.8 s, where the start sequence loads the interstitial first.
  EXPECT_NEAR(firstPrimary("load RewardedInterstitial") - t0, 0.2, kFrame + 1e-6);
  EXPECT_NEAR(firstPrimary("load Interstitial") - t0, 0.8, kFrame + 1e-6);
  EXPECT_EQ(primary().journal().count("load AppOpen"), 0) << "no app-open on this path";
  EXPECT_EQ(secondary().journal().count("initialize"), 0) << "no secondary network either";
  // The document says 3, so 10 is the manager's initial value left in place.
  EXPECT_EQ(r.manager->cappingTime, 10) << "the capping time is not copied on this path";
  EXPECT_EQ(primary().appStateListenerCount(), 0u);
}

TEST_F(LifecycleTest, TheWatchRestoresTimeScaleOneWhenOnlineEvenIfAnotherPartPaused) {
  AdsRig& r = createManager();
  runFor(0.5);
  engine::Time::setTimeScale(0);
  r.manager->CheckNetworkConnection();
  // The checks at 0.15 s and 0.25 s bracket the watch's first look at the connection. It comes
  // although the time scale is 0, so the wait runs on real time.
  runFor(0.15);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  runFor(0.1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(r.noInternetPanel->activeSelf());
}

TEST_F(LifecycleTest, WithTheNoInternetPanelSwitchedOffTheWatchDoesNothing) {
  nlohmann::json doc = allOn();
  doc["UseNoInternetPanel"] = false;
  serveConfig(doc);
  setOnline(false);
  AdsRig& r = createManager();
  runFor(0.5);
  // Comparing the count around the call shows that no routine was started, which unchanged visible
  // state alone would not prove.
  size_t routines = world->runningRoutineCount();
  r.manager->CheckNetworkConnection();
  EXPECT_EQ(world->runningRoutineCount(), routines);
  runFor(2);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(r.noInternetPanel->activeSelf());
}

TEST_F(LifecycleTest, ASecondManagerDestroysItsOwnObjectAndTheFirstSurvivesSceneChanges) {
  AdsRig& r = createManager();
  runFor(3);
  MyAdsManager* first = r.manager;
  world->unloadSceneObjects();
  ASSERT_EQ(MyAdsManager::Instance(), first) << "marked to survive scene changes";
  // Created dormant so that the holder and the manager are both attached before either wakes.
  engine::GameObject& copy = world->createDormant("AdsManager (copy)");
  copy.addComponent<AdsRemoteConfigManager>();
  copy.addComponent<MyAdsManager>();
  // A Ref reads as empty once its object is destroyed, whereas the plain reference must not be
  // used after the frame below.
  engine::Ref<engine::GameObject> copyRef(copy);
  world->wake(copy);
  frame();
  EXPECT_FALSE(copyRef) << "the duplicate is gone at the end of its first frame";
  EXPECT_EQ(MyAdsManager::Instance(), first);
  EXPECT_EQ(AdsRemoteConfigManager::launch().Instance.get(), r.holder);
  EXPECT_TRUE(first->isAdmobInitialized);
  // Longer than the two-second start wait, so a start sequence in the copy would have added a
  // second "initialize" by now.
  runFor(5);
  EXPECT_EQ(primary().journal().count("initialize"), 1) << "the copy never ran a start sequence";
}

TEST_F(LifecycleTest, InstanceFindsAManagerInTheSceneWhenNoneIsSet) {
  AdsRig& r = createManager();
  // With the stored reference emptied, Instance() has to search the scene, and it stores what it
  // finds for later calls.
  MyAdsManager::launch().instance.reset();
  EXPECT_EQ(MyAdsManager::Instance(), r.manager);
  EXPECT_EQ(MyAdsManager::launch().instance.get(), r.manager);
  world->destroyImmediate(*r.root);
  EXPECT_EQ(MyAdsManager::Instance(), nullptr);
}

TEST_F(LifecycleTest, DestroyingTheManagerDropsItsAppStateSubscription) {
  AdsRig& r = createManager();
  runFor(3);
  ASSERT_EQ(primary().appStateListenerCount(), 1u);
  // Unsubscribing must not depend on this flag, which a later fetch can change after the
  // subscription was made.
  r.holder->useAppOpenOnResume = false;  // whatever the flag says by now
  world->destroyImmediate(*r.root);
  EXPECT_EQ(primary().appStateListenerCount(), 0u);
  // A subscription left behind would call into the destroyed manager here.
  engine::AppState::notify(true);
  engine::AppState::notify(false);
  runFor(3);  // nothing reaches the destroyed manager
}

TEST_F(LifecycleTest, WithoutAConfigurationHolderTheManagerLogsInsteadOfFailing) {
  AdsRig& r = createManager();
  // Removed before the two-second wait ends, so initialisation and the later loads all run without
  // a holder.
  engine::destroy(r.holder);
  frame();
  ASSERT_FALSE(AdsRemoteConfigManager::launch().Instance);
  r.manager->CheckNetworkConnection();
  EXPECT_TRUE(log.has("MyAdsManager: no AdsRemoteConfigManager; the network watch does not start"));
  runFor(3);
  EXPECT_TRUE(log.has("MyAdsManager: no AdsRemoteConfigManager; HideAllAds is read as false"));
  EXPECT_TRUE(r.manager->isAdmobInitialized);
  // This differs from a holder that has not fetched yet, which reports the primary network as
  // preferred.
  EXPECT_EQ(r.manager->adPriority, AdPriority::Unity) << "no holder: no primary preference";
  runFor(5);
  EXPECT_TRUE(log.has("MyAdsManager: no AdsRemoteConfigManager; the app open ad is not loaded"));
  EXPECT_EQ(r.manager->cappingTime, 10);
}

}  // namespace
