/*
 * Checks how AdsRemoteConfigManager turns a fetched JSON document into flags and placement
 * answers. A test serves a document, creates the holder, waits for isInitialize and then queries
 * it. Two sets of defaults matter: before a fetch completes most answers are permissive, while
 * afterwards a missing key reads as false or 0, even if the fetch failed. The Instance reference
 * and the listeners on RemoteConfig outlive a single holder, so tests relaunch or destroy holders
 * explicitly.
 */
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using engine::GameObject;

namespace {

// Both placement tests loop over this list, so a placement left out of it goes unchecked in both.
constexpr PlaceholderName kAllPlacements[] = {PlaceholderName::MainMenu,
                                              PlaceholderName::ModeSelection,
                                              PlaceholderName::LevelSelection,
                                              PlaceholderName::OnComplete,
                                              PlaceholderName::HexaComplete,
                                              PlaceholderName::OrderComplete,
                                              PlaceholderName::OnPause,
                                              PlaceholderName::OnFailed,
                                              PlaceholderName::onReward,
                                              PlaceholderName::adaptiveBanner,
                                              PlaceholderName::RewardedInterstital,
                                              PlaceholderName::AppOpenAd};

// Creates the holder on first use, so that a test can serve its document or change the address
// beforehand.
struct RulesTest : AdsTest {
  AdsRemoteConfigManager& holder() {
    if (!holder_) holder_ = &world->createObject("Config").addComponent<AdsRemoteConfigManager>();
    return *holder_;
  }
  // Past the 0.2 s start wait and the completion of the fetch it starts.
  AdsRemoteConfigManager& applied(const nlohmann::json& doc) {
    serveConfig(doc);
    AdsRemoteConfigManager& h = holder();
    // Works only for a holder that has not completed a fetch: once isInitialize is true there is
    // nothing left to wait for, and the old values would be returned.
    EXPECT_TRUE(runUntil([&] { return h.isInitialize; }, 1.0)) << "the fetch never completed";
    return h;
  }
  // Not owned: the object belongs to the world. Reset it after a relaunch or after destroying the
  // object, otherwise holder() returns a dangling reference.
  AdsRemoteConfigManager* holder_ = nullptr;
};

TEST_F(RulesTest, BeforeAnyFetchEveryPlacementAllowsAnInterstitialButTheBannerIsOff) {
  AdsRemoteConfigManager& h = holder();
  // A single frame is far shorter than the 0.2 s start wait, so these are the values from before
  // any fetch.
  frame();
  for (PlaceholderName p : kAllPlacements) EXPECT_TRUE(h.CanShowInterstitialAd(p)) << placeholderNameText(p);
  EXPECT_FALSE(h.CanShowBannerAd());
  EXPECT_FALSE(h.IsHideAd());
  EXPECT_TRUE(h.IsAdmonPriority());
  EXPECT_TRUE(h.isShowAppOpen());
  EXPECT_EQ(h.CapTime, 10);
  EXPECT_FALSE(h.isInitialize);
  EXPECT_EQ(AdsRemoteConfigManager::launch().Instance.get(), &h);
}

TEST_F(RulesTest, PlacementTableAfterAnEmptyDocumentAndWithOnFailedOff) {
  struct Case {
    const char* name;
    nlohmann::json doc;
    std::vector<PlaceholderName> refused;
    int capTime;
  };
  nlohmann::json onFailedOff = allOn();
  onFailedOff["OnFailed"] = false;
  // An empty document refuses six of the twelve placements; the other six have no flag that blocks
  // them. MainMenu has no key of its own and follows OnFailed, so switching off OnFailed refuses
  // both. The missing CappingTime gives 0, not the 10 held before the fetch.
  const Case cases[] = {
      {"empty document",
       nlohmann::json::object(),
       {PlaceholderName::MainMenu, PlaceholderName::ModeSelection, PlaceholderName::LevelSelection,
        PlaceholderName::OnComplete, PlaceholderName::OnPause, PlaceholderName::OnFailed},
       0},
      {"OnFailed false", onFailedOff, {PlaceholderName::MainMenu, PlaceholderName::OnFailed}, 10},
      {"all on", allOn(), {}, 10},
  };
  for (const Case& c : cases) {
    relaunch();
    // The old holder belonged to the previous launch, so applied() must create a new one.
    holder_ = nullptr;
    AdsRemoteConfigManager& h = applied(c.doc);
    for (PlaceholderName p : kAllPlacements) {
      bool refused = std::find(c.refused.begin(), c.refused.end(), p) != c.refused.end();
      EXPECT_EQ(h.CanShowInterstitialAd(p), !refused) << c.name << ": " << placeholderNameText(p);
    }
    EXPECT_EQ(h.CapTime, c.capTime) << c.name;
  }
}

TEST_F(RulesTest, EachFlagReadsItsOwnKeyAndAMissingKeyReadsFalse) {
  struct Flag {
    const char* key;
    bool AdsRemoteConfigManager::*member;
  };
  const Flag flags[] = {
      {"BannerShow", &AdsRemoteConfigManager::BannerShow},
      {"HideAllAds", &AdsRemoteConfigManager::HideAllAds},
      {"OnPause", &AdsRemoteConfigManager::OnPause},
      {"OnComplete", &AdsRemoteConfigManager::onComplete},
      {"ModeSelection", &AdsRemoteConfigManager::modeselection},
      {"LevelSelection", &AdsRemoteConfigManager::levelSelection},
      {"OnFailed", &AdsRemoteConfigManager::OnFailed},
      {"AdaptiveBanner", &AdsRemoteConfigManager::adaptiveBanner},
      {"AppOpenAd", &AdsRemoteConfigManager::appOpenAd},
      {"RewardedInterstitial", &AdsRemoteConfigManager::rewardedInterstitial},
      {"AdmobPriority", &AdsRemoteConfigManager::AdmobPriority},
      {"UseNoInternetPanel", &AdsRemoteConfigManager::useNoInternetPanel},
      {"UseAppOpenOnResume", &AdsRemoteConfigManager::useAppOpenOnResume},
  };
  // Each document sets one key, and all thirteen flags are compared with it. If two keys were
  // swapped, the flag under test would read false and the other one true.
  for (const Flag& only : flags) {
    relaunch();
    holder_ = nullptr;
    AdsRemoteConfigManager& h = applied({{only.key, true}});
    for (const Flag& f : flags)
      EXPECT_EQ(h.*f.member, f.member == only.member) << "document {" << only.key << "}, flag " << f.key;
  }
}

TEST_F(RulesTest, AValueOfTheWrongTypeReadsAsTheFallback) {
  // OnFailed has the right type, which shows that a bad value affects its own key and not the rest
  // of the document.
  AdsRemoteConfigManager& h =
      applied({{"BannerShow", 1}, {"OnPause", "true"}, {"CappingTime", "12"}, {"OnFailed", true}});
  EXPECT_FALSE(h.BannerShow) << "no number-to-boolean conversion";
  EXPECT_FALSE(h.OnPause);
  EXPECT_EQ(h.CapTime, 0);
  EXPECT_TRUE(h.OnFailed);
  relaunch();
  holder_ = nullptr;
  // A fractional number is not cut down to 12; it counts as the wrong type and gives 0.
  EXPECT_EQ(applied({{"CappingTime", 12.5}}).CapTime, 0);
}

TEST_F(RulesTest, AdaptiveAndRewardedInterstitialQueriesOnlyAnswerForTheirOwnPlacement) {
  nlohmann::json doc = allOn();
  doc["AdaptiveBanner"] = false;
  doc["RewardedInterstitial"] = false;
  AdsRemoteConfigManager& h = applied(doc);
  // True here does not mean that adaptive banners are enabled, since the flag is off. Callers must
  // pass the format's own placement to get a meaningful answer.
  EXPECT_TRUE(h.isShowAdaptive(PlaceholderName::OnPause));
  EXPECT_FALSE(h.isShowAdaptive(PlaceholderName::adaptiveBanner));
  EXPECT_TRUE(h.isShowRewardInterstitial(PlaceholderName::OnComplete));
  EXPECT_FALSE(h.isShowRewardInterstitial(PlaceholderName::RewardedInterstital));
}

TEST_F(RulesTest, TheFetchStartsAfterAFifthOfASecondOfRealTime) {
  AdsRemoteConfigManager& h = holder();
  double started = now();
  engine::Time::setTimeScale(0);  // a paused game does not hold the fetch back
  ASSERT_TRUE(runUntil([&] { return h.isInitialize; }, 1.0));
  double applied = now() - started;
  // The lower bound is the start wait itself; the three frames above it allow for frame rounding
  // and for the fetch to be delivered.
  EXPECT_GE(applied, 0.2);
  EXPECT_LT(applied, 0.2 + 3 * kFrame);
}

TEST_F(RulesTest, AFailedFetchStillAppliesFallbacksAndACachedDocumentWhenThereIsOne) {
  sdk::RemoteConfig::instance().setAddress((dir / "missing.json").string());
  AdsRemoteConfigManager& h = holder();
  ASSERT_TRUE(runUntil([&] { return h.isInitialize; }, 1.0));
  // OnPause was allowed before the fetch, so a failed fetch still replaces the initial values with
  // the fallbacks.
  EXPECT_FALSE(h.CanShowInterstitialAd(PlaceholderName::OnPause));
  EXPECT_FALSE(h.AdmobPriority);
  EXPECT_TRUE(log.contains("RemoteConfig: fetch failed"));

  // Next launch: a good fetch keeps its document, and the launch after that is offline.
  for (bool online : {true, false}) {
    relaunch();
    holder_ = nullptr;
    // Both rounds name the same file, so the document stored by the online round is there for the
    // offline one.
    sdk::RemoteConfig::instance().setCacheFile(dir / "kept.json");
    if (online)
      serveConfig(allOn());
    else
      sdk::RemoteConfig::instance().setAddress((dir / "missing.json").string());
    AdsRemoteConfigManager& again = holder();
    ASSERT_TRUE(runUntil([&] { return again.isInitialize; }, 1.0));
    // True can only come from a document, because the flag is off before a fetch and its fallback
    // is false.
    EXPECT_TRUE(again.BannerShow) << (online ? "fetched" : "from the kept document");
    EXPECT_EQ(again.CapTime, 10);
  }
}

TEST_F(RulesTest, LaterCompletionsOverwriteEveryValueAndRepeatedSubscriptionsApplyTheSame) {
  AdsRemoteConfigManager& h = applied(allOn());
  nlohmann::json second = {{"BannerShow", false}, {"CappingTime", 3}, {"OnPause", true}};
  serveConfig(second);
  // Each call subscribes again, so one completion now applies the values twice. That is harmless
  // because applying overwrites every value instead of adding to it.
  h.InitilizeAndFetch();
  EXPECT_EQ(h.subscriptionCount(), 2u);
  // Short, because a direct call skips the 0.2 s start wait.
  runFor(0.1);
  EXPECT_FALSE(h.BannerShow);
  EXPECT_EQ(h.CapTime, 3);
  EXPECT_TRUE(h.OnPause);
  EXPECT_FALSE(h.OnFailed) << "absent from the second document";
}

TEST_F(RulesTest, DestroyingTheHolderDropsEverySubscriptionItMade) {
  AdsRemoteConfigManager& h = applied(allOn());
  h.InitilizeAndFetch();
  h.InitilizeAndFetch();
  // One subscription from the holder's own start and two from the calls above.
  EXPECT_EQ(sdk::RemoteConfig::instance().fetchCompletedListenerCount(), 3u);
  world->destroyImmediate(h.gameObject());
  holder_ = nullptr;
  EXPECT_EQ(sdk::RemoteConfig::instance().fetchCompletedListenerCount(), 0u);
  runFor(0.2);  // the fetches still in flight complete and reach nobody
  EXPECT_FALSE(AdsRemoteConfigManager::launch().Instance) << "a destroyed holder reads as empty";
}

TEST_F(RulesTest, ASecondHolderOnlyTakesOverOnceTheFirstIsGone) {
  AdsRemoteConfigManager& first = holder();
  auto& second = world->createObject("Second").addComponent<AdsRemoteConfigManager>();
  EXPECT_EQ(AdsRemoteConfigManager::launch().Instance.get(), &first);
  world->destroyImmediate(first.gameObject());
  holder_ = nullptr;
  // The second holder is still alive but is not promoted: it was passed over when it was created,
  // and the reference stays empty until a new holder is created.
  EXPECT_FALSE(AdsRemoteConfigManager::launch().Instance);
  auto& third = world->createObject("Third").addComponent<AdsRemoteConfigManager>();
  EXPECT_EQ(AdsRemoteConfigManager::launch().Instance.get(), &third);
  EXPECT_NE(&second, &third);
}

}  // namespace
