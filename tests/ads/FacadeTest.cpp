/*
 * Tests the static calls of RUZ_AdsManager: what each logs, and whether an ad is shown, loaded or
 * refused. A typical test starts a manager, lets it settle, clears the log, makes one call and
 * compares the log and the network journals. Clearing the log leaves the journals alone, so show
 * counts run from the launch. The cases cover the placement flags, HideAllAds, capping, no
 * connection, no fill, and a missing manager or configuration holder.
 */
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "game/ads/RUZ_AdsManager.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;

namespace {

struct FacadeTest : AdsTest {
  // The script belongs to the current launch, so a test that calls relaunch() must set this
  // latency again.
  FacadeTest() { primary().script().initializeLatency = 0; }
  MyAdsManager& m() { return *rig.manager; }
  // The configuration is served before the manager exists, so its first fetch already gets doc.
  // The 8 s let initialisation and the first loads finish before the test acts.
  void start(const nlohmann::json& doc = allOn()) {
    serveConfig(doc);
    createManager();
    runFor(8);
  }
  // The first entry with this text decides. False means either that there is none or that it has
  // another level; lines() drops the level, so the entries are read directly.
  bool warned(const std::string& text) const {
    for (auto& e : log.entries())
      if (e.text == text) return e.level == engine::LogLevel::Warning;
    return false;
  }
  // Adds up both networks, so a test need not care which of them served the ad.
  int interstitialShows() {
    return primary().journal().count("show Interstitial") +
           secondary().journal().count(std::string("show ") + kUnityInterstitial);
  }
};

// No frame runs after the call, so the log line and the show must both come from the call itself.
TEST_F(FacadeTest, AnAllowedPlacementLogsItsNameAndShows) {
  start();
  log.clear();
  RUZ_AdsManager::ShowInterstitial(PlaceholderName::OnPause, "mode");
  EXPECT_EQ(lines(), (std::vector<std::string>{"Show Ad Called ----------> Sequence ID : OnPause | Scene : mode"}));
  EXPECT_EQ(interstitialShows(), 1);
}

// Both cases refuse OnPause. With HideAllAds false the refusal turns into a banner request, which
// logs and starts loading; with it true, nothing is logged and no banner view is made.
TEST_F(FacadeTest, ARefusedPlacementAsksForTheBannerUnlessAllAdsAreHidden) {
  for (bool hidden : {false, true}) {
    // Each case needs a launch of its own, or the journal and banner of the first would leak into
    // the second.
    relaunch();
    primary().script().initializeLatency = 0;
    nlohmann::json doc = allOn();
    doc["OnPause"] = false;
    doc["HideAllAds"] = hidden;
    start(doc);
    log.clear();
    RUZ_AdsManager::ShowInterstitial(PlaceholderName::OnPause, "mode");
    EXPECT_EQ(interstitialShows(), 0);
    if (hidden) {
      EXPECT_TRUE(log.entries().empty());
      EXPECT_FALSE(m().admobBannerView);
    } else {
      EXPECT_EQ(lines(), (std::vector<std::string>{"Show Banner Called ---------->"}));
      EXPECT_EQ(m().admobBannerViewState, AdViewState::IsLoading);
    }
  }
}

// The capping time is 10 s and only 6 s pass after the first request, so the second falls inside
// the pause. The expected count of 1 is the first ad alone.
TEST_F(FacadeTest, DuringTheCappingPauseTheRequestIsLoggedButNothingIsShown) {
  start();
  RUZ_AdsManager::ShowInterstitial(PlaceholderName::OnFailed, "failed");
  runFor(6);
  ASSERT_FALSE(m().isShowInterNow);
  log.clear();
  RUZ_AdsManager::ShowInterstitial(PlaceholderName::OnPause, "mode");
  EXPECT_TRUE(log.has("Show Ad Called ----------> Sequence ID : OnPause | Scene : mode"));
  EXPECT_EQ(interstitialShows(), 1);
}

// The manager starts with ads allowed, so an interstitial is loaded before HideAllAds arrives
// through a second fetch. The 0.1 s gives that fetch the later frame it needs to take effect.
TEST_F(FacadeTest, HideAllAdsDoesNotStopAnAllowedInterstitialThatIsAvailable) {
  start();
  nlohmann::json doc = allOn();
  doc["HideAllAds"] = true;
  serveConfig(doc);
  rig.holder->InitilizeAndFetch();
  runFor(0.1);
  ASSERT_TRUE(rig.holder->HideAllAds);
  RUZ_AdsManager::ShowInterstitial(PlaceholderName::MainMenu, "");
  EXPECT_EQ(interstitialShows(), 1);
  EXPECT_TRUE(log.has("Show Ad Called ----------> Sequence ID : MainMenu | Scene : "));
  RUZ_AdsManager::ShowBanner();
  RUZ_AdsManager::ShowRewardedVideo([] {});
  EXPECT_FALSE(m().admobBannerView) << "but the banner and the rewarded video are off";
  // The callback was not even stored, so it cannot fire later for a video that was refused.
  EXPECT_FALSE(MyAdsManager::launch().onRewardedVideoAdsCompleteAction);
}

// start() is not used because it would wait past the moment under test. After one frame the fetch
// has finished but is not yet applied, so the first call is refused; a count of 1 at the end shows
// that only the second was logged.
TEST_F(FacadeTest, TheBannerWaitsForTheConfigurationToAllowIt) {
  createManager();
  frame();
  RUZ_AdsManager::ShowBanner();
  EXPECT_FALSE(log.has("Show Banner Called ---------->")) << "BannerShow is off until the configuration arrives";
  runFor(1);
  RUZ_AdsManager::ShowBanner();
  EXPECT_EQ(logged("Show Banner Called ---------->"), 1);
  EXPECT_EQ(m().admobBannerViewState, AdViewState::IsLoading);
}

TEST_F(FacadeTest, WithoutAManagerEveryOperationWarnsAndDoesNothingElse) {
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* warning;
  };
  int ran = 0;
  const Case cases[] = {
      {"interstitial", [] { RUZ_AdsManager::ShowInterstitial(PlaceholderName::OnPause, "mode"); },
       "Instance Not Found !"},
      {"banner", [] { RUZ_AdsManager::ShowBanner(); }, "Ads Instance Not Found !"},
      {"rewarded video", [&] { RUZ_AdsManager::ShowRewardedVideo([&] { ++ran; }); }, "Ads Instance Not Found !"},
      {"rewarded interstitial", [&] { RUZ_AdsManager::ShowRewardedInterstitial([&] { ++ran; }, [&] { ++ran; }); },
       "Ads Instance Not Found !"},
  };
  // A holder that allows the banner is present, so the banner's warning can only come from the
  // missing manager and not from its flag.
  auto& holder = world->createObject("Config").addComponent<AdsRemoteConfigManager>();
  holder.BannerShow = true;
  for (const Case& c : cases) {
    log.clear();
    c.call();
    EXPECT_EQ(lines(), (std::vector<std::string>{c.warning})) << c.name;
    EXPECT_TRUE(warned(c.warning)) << c.name << " at warning level";
  }
  // The extra second would expose a callback that was put off to a later frame; all three
  // callbacks share the one counter.
  runFor(1);
  EXPECT_EQ(ran, 0);
}

// The log must stay empty for 8 s after the calls, which also rules out a late message or a retry
// that logs.
TEST_F(FacadeTest, WithoutAConnectionEveryOperationReturnsSilently) {
  start();
  runFor(5);  // the start's app-open ad is over
  setOnline(false);
  log.clear();
  int ran = 0;
  RUZ_AdsManager::ShowInterstitial(PlaceholderName::OnPause, "mode");
  RUZ_AdsManager::ShowBanner();
  RUZ_AdsManager::ShowRewardedVideo([&] { ++ran; });
  RUZ_AdsManager::ShowRewardedInterstitial([&] { ++ran; }, [&] { ++ran; });
  runFor(8);
  EXPECT_TRUE(log.entries().empty()) << testing::PrintToString(lines());
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(interstitialShows(), 0);
}

// Both sources are closed before the manager wakes: the primary network answers with no fill, and
// the secondary has no interstitial id.
TEST_F(FacadeTest, NoInterstitialAvailableIsLoggedAndTheCallerIsNotTold) {
  sdk::LoadStep noFill;
  noFill.result = sdk::LoadStep::Result::NoFill;
  primary().script().interstitial.loads.steps = {noFill};
  rig = createManager([](MyAdsManager& mm) { mm.unityInterstitalId.clear(); });
  runFor(8);
  log.clear();
  RUZ_AdsManager::ShowInterstitial(PlaceholderName::LevelSelection, "level");
  EXPECT_EQ(lines(), (std::vector<std::string>{"interstitial not availabile"}));
}

TEST_F(FacadeTest, ARewardedInterstitialRequestWithNoneLoadedStartsALoad) {
  sdk::LoadStep noFill;
  noFill.result = sdk::LoadStep::Result::NoFill;
  primary().script().rewardedInterstitial.loads.steps = {noFill};
  start();
  // Loads made during the start are counted first, so the check sees only the one this request
  // adds. It is made before any frame runs, so the load must begin inside the call.
  int loads = primary().journal().count("load RewardedInterstitial");
  int ran = 0;
  RUZ_AdsManager::ShowRewardedInterstitial([&] { ++ran; }, [&] { ++ran; });
  EXPECT_EQ(primary().journal().count("load RewardedInterstitial"), loads + 1);
  runFor(2);
  EXPECT_EQ(ran, 0);
}

// The holder is gone only after the frame, and rig.holder must not be used from then on. Without
// it the calls differ: interstitials and the banner go ahead, while the rewarded video is refused
// with a warning.
TEST_F(FacadeTest, WithoutAConfigurationHolderInterstitialsAreAllowedAndRewardedVideoIsRefused) {
  start();
  engine::destroy(rig.holder);
  frame();
  ASSERT_FALSE(AdsRemoteConfigManager::launch().Instance);
  RUZ_AdsManager::ShowInterstitial(PlaceholderName::OnFailed, "failed");
  EXPECT_EQ(interstitialShows(), 1);
  log.clear();
  RUZ_AdsManager::ShowRewardedVideo([] {});
  EXPECT_TRUE(warned("RUZ_AdsManager: no AdsRemoteConfigManager; the rewarded video is not shown"));
  RUZ_AdsManager::ShowBanner();
  EXPECT_TRUE(log.has("Show Banner Called ---------->")) << "without rules the banner is allowed";
}

}  // namespace
