/*
 * Checks the level-complete panel: its countdown to a rewarded interstitial, the bonus for
 * watching, the fallback to an interstitial, and the buttons whose reveal pauses the game. Tests
 * that need ads call startAds() before openPanel(), because the panel's course depends on what is
 * loaded when it opens. openPanel() builds the objects dormant, wires them and wakes them, and
 * notes the time from which the countdown is measured. The score goes through an in-memory store
 * installed for the life of the fixture.
 */
#include <gtest/gtest.h>

#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "game/level/LevelController.h"
#include "game/level/sho.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using engine::GameObject;
using K = sdk::ShowEvent::Kind;

namespace {

struct ShoTest : AdsTest {
  ShoTest() {
    primary().script().initializeLatency = 0;
    engine::setSettings(&store);
  }
  // Runs before the member store is destroyed, so the engine never keeps a pointer to a dead
  // store.
  ~ShoTest() override { engine::setSettings(nullptr); }

  // The level-complete screen: the panel, its buttons and panels, and an idle level controller.
  sho& openPanel() {
    GameObject& level = world->createDormant("Level");
    // Made inactive before the wake, which keeps the controller idle while the panel can still
    // refer to it.
    level.setActive(false);
    auto& controller = level.addComponent<LevelController>();
    world->wake(level);
    GameObject& root = world->createDormant("RewardOffer");
    // Children begin inactive, so a later activeSelf() of true shows that the panel switched them
    // on.
    auto child = [&](const char* name) -> GameObject& {
      GameObject& go = world->createDormant(name);
      go.transform().setParent(&root.transform(), false);
      go.setActive(false);
      return go;
    };
    panel = &root.addComponent<sho>();
    b1 = &child("b1");
    b2 = &child("b2");
    countDown = &child("CountDown");
    rewarded = &child("Rewarded");
    GameObject& text = world->createDormant("CountText");
    text.transform().setParent(&root.transform(), false);
    count = &text.addComponent<engine::Text>();
    panel->b1 = b1;
    panel->b2 = b2;
    panel->countDownPanel = countDown;
    panel->RewardedPanel = rewarded;
    panel->CountText = count;
    panel->levelControl = &controller;
    // Comes after all the fields are set, so the panel does not wake with unset pointers.
    world->wake(root);
    opened = now();
    return *panel;
  }
  void startAds() {
    createManager();
    runFor(8);
  }
  // Records each change of the countdown text with the real time since the panel opened.
  std::vector<std::pair<std::string, double>> watchCount(double seconds) {
    std::vector<std::pair<std::string, double>> out;
    // The text present at the start is the baseline and is not recorded itself.
    std::string last = count->text;
    double end = now() + seconds;
    while (now() < end) {
      frame();
      // The assignment inside the braces records the new text and makes it the baseline for the
      // next frame.
      if (count->text != last) out.push_back({last = count->text, now() - opened});
    }
    return out;
  }
  static sdk::ShowStep events(std::vector<sdk::ShowEvent> list) {
    sdk::ShowStep s;
    s.events = std::move(list);
    return s;
  }

  engine::MemorySettingsStore store;
  sho* panel = nullptr;
  GameObject *b1 = nullptr, *b2 = nullptr, *countDown = nullptr, *rewarded = nullptr;
  engine::Text* count = nullptr;
  double opened = 0;
};

TEST_F(ShoTest, WithARewardedInterstitialLoadedTheCountdownOffersItAndAWatchedAdPaysTheBonusOnce) {
  startAds();
  // Set before the panel opens and not zero, so the check below shows that the bonus is added to
  // the score and does not replace it.
  store.setInt("Score", 1000);
  openPanel();
  auto texts = watchCount(2.6);
  ASSERT_EQ(texts.size(), 3u);
  // The steps are 1.2 s apart: 0.1, 1.3, 2.5. The last falls after the pause at 2 s, so the
  // countdown must run on real time, not on game time.
  const std::pair<const char*, double> expected[] = {{"3", 0.1}, {"2", 1.3}, {"1", 2.5}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(texts[i].first, expected[i].first);
    EXPECT_NEAR(texts[i].second, expected[i].second, 2 * kFrame) << texts[i].first;
  }
  EXPECT_EQ(primary().journal().count("show RewardedInterstitial"), 1);
  EXPECT_TRUE(b1->activeSelf()) << "revealed after 2 s of game time";
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  runFor(7);
  // 1000 plus one bonus of 150; a second payment would give 1300.
  EXPECT_EQ(store.getInt("Score"), 1150);
  EXPECT_FALSE(countDown->activeSelf());
  EXPECT_TRUE(rewarded->activeSelf());
  EXPECT_EQ(logged("start"), 1);
  EXPECT_EQ(logged("showwww"), 1);
}

TEST_F(ShoTest, ARewardedInterstitialClosedEarlySkipsThenAsksForAnInterstitial) {
  primary().script().rewardedInterstitial.shows.steps = {
      events({sdk::ShowEvent::make(K::Opened, 0.1), sdk::ShowEvent::make(K::Closed, 1)})};
  startAds();
  openPanel();
  // The countdown needs about 2.5 s and the ad closes 1 s after its show, so the close comes near
  // 3.6 s, within the limit of 5.
  ASSERT_TRUE(runUntil([&] { return primary().journal().count("event RewardedInterstitial closed") == 1; }, 5));
  double closed = now();
  ASSERT_TRUE(runUntil([&] { return log.contains("Sequence ID : OnComplete | Scene : mode"); }, 2));
  EXPECT_NEAR(now() - closed, 0.5, 2 * kFrame) << "0.2 s to the skip, 0.3 s more to the request";
  EXPECT_FALSE(countDown->activeSelf());
  EXPECT_EQ(store.getInt("Score"), 0);
  EXPECT_FALSE(rewarded->activeSelf());
}

TEST_F(ShoTest, WithNoRewardedInterstitialLoadedAnInterstitialIsAskedForAtOnce) {
  sdk::LoadStep noFill;
  noFill.result = sdk::LoadStep::Result::NoFill;
  primary().script().rewardedInterstitial.loads.steps = {noFill};
  startAds();
  openPanel();
  // runUntil() stops on the frame where the message appears, so now() afterwards dates the
  // request.
  ASSERT_TRUE(runUntil([&] { return log.contains("Sequence ID : OnComplete | Scene : mode"); }, 1));
  EXPECT_NEAR(now() - opened, 0.2, 2 * kFrame);
  EXPECT_EQ(count->text, "") << "no countdown";
  EXPECT_EQ(primary().journal().count("show RewardedInterstitial"), 0);
}

TEST_F(ShoTest, ASkipBeforeTheButtonsAreRevealedStillRevealsThemOnceAtTheirTime) {
  startAds();
  openPanel();
  runFor(1);
  panel->onSkip();
  EXPECT_FALSE(b1->activeSelf());
  // Brings the time to 1.9 s, just short of the reveal at 2 s; the next 0.3 s brings it to 2.2 s,
  // just past it.
  runFor(0.9);
  EXPECT_FALSE(b1->activeSelf());
  runFor(0.3);
  EXPECT_TRUE(b1->activeSelf());
  EXPECT_TRUE(b2->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  engine::Time::setTimeScale(1);  // the player resumes; nothing pauses the game again
  panel->onSkip();
  // Long enough for another two-second wait to end, so a second reveal would have paused the game
  // again.
  runFor(3);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(primary().journal().count("show RewardedInterstitial"), 0) << "the countdown was stopped";
}

TEST_F(ShoTest, WithoutAManagerThePanelStillRevealsItsButtonsAndPauses) {
  openPanel();
  // Just past the reveal at 2 s. No manager was created, so the reveal cannot depend on one.
  runFor(2.3);
  EXPECT_EQ(logged("start"), 1);
  EXPECT_EQ(logged("showwww"), 1);
  EXPECT_TRUE(b1->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(count->text, "");
}

}  // namespace
