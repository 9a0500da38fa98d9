/*
 * Runs the ads manager against a scripted secondary ad network and checks when it loads, retries
 * and shows that network's interstitial and rewarded placements. A test scripts the network's
 * answers first, then creates the manager, lets several seconds pass for start-up and, where it
 * needs one, asks for a show. Results are read back from the network's journal, whose timestamps
 * give the delays, from the log and from the manager's own state. Two table-driven tests cover the
 * global time scale, which a show's end puts back to one unless the player has paused through the
 * level controller.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/level/LevelController.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using Outcome = sdk::PlacementShowStep::Outcome;

namespace {

struct SecondaryUseTest : AdsTest {
  SecondaryUseTest() { primary().script().initializeLatency = 0; }
  MyAdsManager& m() { return *rig.manager; }
  sdk::Journal& journal() { return secondary().journal(); }
  // A load that ends in a no-fill error 0.1 s after it was asked for. The latency matters when
  // timing retries, which are measured from the failure and not from the request.
  static sdk::PlacementLoadStep loadFails() {
    sdk::PlacementLoadStep s;
    s.loaded = false;
    s.error = sdk::LoadError::NoFill;
    s.message = "No fill";
    s.latency = 0.1;
    return s;
  }
};

TEST_F(SecondaryUseTest, InitialisationLoadsBothPlacementsAFifthAndFourFifthsOfASecondLater) {
  createManager();
  runFor(8);
  EXPECT_EQ(logged("Unity Ads initialization complete."), 1);
  // Both delays count from the network's own ready entry, so its start-up latency does not enter
  // into the 0.2 s and 0.8 s. One frame of lateness is allowed because the simulation advances in
  // frames.
  double ready = journal().firstTime("init complete");
  EXPECT_NEAR(journal().firstTime(std::string("load ") + kUnityInterstitial) - ready, 0.2, kFrame + 1e-6);
  EXPECT_NEAR(journal().firstTime(std::string("load ") + kUnityRewarded) - ready, 0.8, kFrame + 1e-6);
  EXPECT_EQ(secondary().gameId(), kUnityGame);
  EXPECT_EQ(logged(std::string("Loading Ad: ") + kUnityInterstitial), 1);
}

TEST_F(SecondaryUseTest, ThreeFailedLoadsInARowGiveTwoRetriesAndASuccessResetsTheCount) {
  // The steps are used up in order: the start-up load takes the first failure, the two retries the
  // next two, the first call by hand the fourth, and the second call by hand the default step,
  // which loads.
  secondary().script().placement(kUnityInterstitial).loads.steps = {loadFails(), loadFails(), loadFails(),
                                                                     loadFails(), sdk::PlacementLoadStep{}};
  createManager();
  runFor(10);
  auto loads = journal().find(std::string("load ") + kUnityInterstitial);
  ASSERT_EQ(loads.size(), 3u);
  auto failures = journal().find(std::string("load failed ") + kUnityInterstitial);
  ASSERT_EQ(failures.size(), 3u);
  EXPECT_NEAR(loads[1].time - failures[0].time, 0.3, kFrame + 1e-6);
  EXPECT_NEAR(loads[2].time - failures[1].time, 0.3, kFrame + 1e-6);
  // The count stays at three once the retries are spent. It is not cleared by giving up, only by
  // the successful load further down.
  EXPECT_EQ(m().unityInterstitialLoadCount, 3);
  EXPECT_EQ(logged(std::string("Error loading Ad Unit: ") + kUnityInterstitial + " - NO_FILL - No fill"), 3);
  m().loadUnityInterstitial();  // a fourth failure schedules nothing either
  runFor(1);
  // One second is long enough for the 0.1 s failure and a 0.3 s retry, so a retry would have made
  // this five.
  EXPECT_EQ(journal().count(std::string("load ") + kUnityInterstitial), 4);
  m().loadUnityInterstitial();
  runFor(1);
  EXPECT_EQ(m().unityInterstitialLoadCount, 0);
  EXPECT_EQ(m().unityVideoLoadCount, 0);
}

TEST_F(SecondaryUseTest, EveryShowEndPutsTheTimeScaleBackToOne) {
  struct Case {
    bool rewarded;
    Outcome outcome;
  };
  // Two placements times four outcomes give eight cases, each run on a freshly launched rig.
  std::vector<Case> cases;
  for (bool rewarded : {false, true})
    for (Outcome o : {Outcome::Completed, Outcome::Skipped, Outcome::Unknown, Outcome::Failure})
      cases.push_back({rewarded, o});
  for (const Case& c : cases) {
    relaunch();
    // The fixture's constructor runs once per test, not once per case, so the latency is set again
    // after each relaunch.
    primary().script().initializeLatency = 0;
    sdk::PlacementShowStep step;
    step.outcome = c.outcome;
    step.duration = 1;
    secondary().script().defaults.shows.steps = {step};
    createManager();
    runFor(8);
    // Zero is set directly here, with no pause panel up, so nothing marks it as the player's pause
    // and the end of the show overwrites it.
    engine::Time::setTimeScale(0);
    if (c.rewarded) m().ShowUnityRewardedVideo();
    else m().ShowUnityInterstitial();
    runFor(0.5);
    // Half a second into a one-second show the scale is still zero, except that a failing show has
    // already ended and restored it.
    EXPECT_EQ(engine::Time::timeScale(), c.outcome == Outcome::Failure ? 1.0f : 0.0f) << "still showing";
    runFor(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << (c.rewarded ? "rewarded " : "interstitial ")
                                                << static_cast<int>(c.outcome);
  }
}

// Unlike the case of a bare zero time scale, a pause made through the level controller has to
// survive the end of the show, while a pause the player has already lifted must not come back.
// Four pause patterns, two placements and two outcomes make sixteen cases.
TEST_F(SecondaryUseTest, AShowEndLeavesThePlayersPauseInPlaceAndOnlyThat) {
  enum class Pause { None, BeforeShow, DuringShow, PausedThenResumedDuringShow };
  struct Case {
    const char* name;
    Pause pause;
    bool rewarded;
    Outcome outcome;
    float expected;
  };
  std::vector<Case> cases;
  for (bool rewarded : {false, true})
    for (Outcome o : {Outcome::Completed, Outcome::Failure}) {
      cases.push_back({"no pause", Pause::None, rewarded, o, 1.0f});
      cases.push_back({"paused before the show", Pause::BeforeShow, rewarded, o, 0.0f});
      cases.push_back({"paused during the show", Pause::DuringShow, rewarded, o, 0.0f});
      cases.push_back({"paused and resumed during the show", Pause::PausedThenResumedDuringShow, rewarded, o, 1.0f});
    }
  for (const Case& c : cases) {
    relaunch();
    primary().script().initializeLatency = 0;
    sdk::PlacementShowStep step;
    step.outcome = c.outcome;
    step.duration = 1;
    secondary().script().defaults.shows.steps = {step};
    // The pause button's own interstitial request then reaches the secondary network as well.
    sdk::LoadStep noFill;
    noFill.result = sdk::LoadStep::Result::NoFill;
    primary().script().interstitial.loads.steps = {noFill};
    // The level as the player sees it: its controller (idle) and the pause panel it raises.
    engine::GameObject& level = world->createDormant("Level");
    level.setActive(false);
    auto& controller = level.addComponent<LevelController>();
    engine::GameObject& panel = world->createDormant("PausePanel");
    panel.setActive(false);
    // The panel is assigned while the level is still dormant, so the reference is in place before
    // the controller wakes.
    controller.pausePanel = &panel;
    world->wake(level);
    world->wake(panel);
    createManager();
    runFor(8);
    std::string what = std::string(c.name) + (c.rewarded ? ", rewarded " : ", interstitial ") +
                       (c.outcome == Outcome::Failure ? "failure" : "completed");
    if (c.pause == Pause::BeforeShow) controller.PauseButton();
    if (c.rewarded) m().ShowUnityRewardedVideo();
    else m().ShowUnityInterstitial();
    // Checked with no frame run since the request: the flag is up at once, even for a show that is
    // going to fail.
    EXPECT_TRUE(m().fullScreenAdShowing()) << what;
    if (c.pause == Pause::DuringShow || c.pause == Pause::PausedThenResumedDuringShow) controller.PauseButton();
    if (c.pause == Pause::PausedThenResumedDuringShow) controller.ResumeButton();
    // Outlasts the one-second show, so both outcomes are over by the checks below.
    runFor(1.5);
    EXPECT_FALSE(m().fullScreenAdShowing()) << what;
    EXPECT_EQ(engine::Time::timeScale(), c.expected) << what;
    // Panel and time scale must agree: a frozen game without its panel would leave the player no
    // resume button.
    EXPECT_EQ(panel.activeSelf(), c.expected == 0.0f) << what;
  }
}

TEST_F(SecondaryUseTest, ASkippedInterstitialCountsAsCompleted) {
  sdk::PlacementShowStep skip;
  skip.outcome = Outcome::Skipped;
  skip.duration = 1;
  secondary().script().defaults.shows.steps = {skip};
  createManager();
  runFor(8);
  m().ShowUnityInterstitial();
  runFor(1.2);
  EXPECT_EQ(logged("Unity Ads interstitial Completed"), 1);
  EXPECT_FALSE(m().isShowInterNow) << "the capping pause runs";
  // The journal records the end as "complete" for a skipped show too, so this entry marks the end
  // of the skip.
  double ended = journal().firstTime(std::string("event ") + kUnityInterstitial + " complete");
  runFor(0.5);
  auto loads = journal().find(std::string("load ") + kUnityInterstitial);
  // The first load is the one from start-up, the second the reload half a second after the show
  // ended. The wait covers it: the show ends about 1 s in, the reload falls near 1.5 s and 1.7 s
  // have been run.
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_NEAR(loads[1].time - ended, 0.5, kFrame + 1e-6);
}

TEST_F(SecondaryUseTest, AFailedInitialisationIsLoggedOnceAndShowsStillReachTheNetwork) {
  secondary().script().initializeSucceeds = false;
  secondary().script().initializeMessage = "Game id not found";
  createManager();
  runFor(8);
  EXPECT_EQ(logged("Unity Ads Initialization Failed: INTERNAL_ERROR - Game id not found"), 1);
  // A single entry after eight seconds shows that a failed initialisation is not tried again in
  // that time.
  EXPECT_EQ(journal().count("initialize"), 1);
  // Readiness does not depend on the initialisation having succeeded, so the show below goes
  // through to the network, and the network itself reports the error.
  EXPECT_TRUE(m().isUnityInterstitialReady());
  m().ShowUnityInterstitial();
  runFor(0.2);
  EXPECT_TRUE(log.has(std::string("Error showing Ad Unit ") + kUnityInterstitial +
                      ": NOT_INITIALIZED - The SDK is not initialized"));
}

}  // namespace
