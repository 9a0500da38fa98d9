// The shipped level scene played headless: a level from its start to its end, won or lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Objects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/PlaceholderName.h"
#include "game/enemies/EnemyController.h"
#include "game/frontend/PlayerSelectionManger.h"
#include "game/frontend/menuMangaer.h"
#include "game/session/Session.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"
#include "tests/support/ShippedLevels.h"

using namespace engine;
using namespace leveltest;

namespace {

constexpr int kEasy = 0;
constexpr int kNoLayout = 3;  // a mode outside 0..2 activates no layout, so no target is present

// Puts each text on its own line for a failure message; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (auto& l : lines) out += l + "\n";
  return out;
}

// Holds the world and the level under test. Tests that loop over cases with their own World and
// SceneLevel leave both members unused, while the others go through play and frame.
class LevelSceneTest : public FreshLaunch {
 protected:
  // Writes the session and stored values first and loads the scene after them, since the timer
  // reads the level index on creation. No frame is run, so a test can look at the level before its
  // first update. The returned reference is valid until the next play call replaces level_.
  SceneLevel& play(int levelNum, int mode, int score = 0) {
    session().LevelNum = levelNum;
    storeValue("Mode", mode);
    // A score of 0 leaves the stored key untouched instead of writing 0.
    if (score) storeValue("Score", score);
    level_ = std::make_unique<SceneLevel>(world);
    EXPECT_TRUE(level_->errors.empty()) << joined(level_->errors);
    return *level_;
  }
  void frame() { world.runFrame(kFrame); }
  int score() const { return stored("Score"); }

  World world;
  // Declared after world so that it is destroyed first, while the world it refers to still exists.
  std::unique_ptr<SceneLevel> level_;
};

// Checks the scene's lists against the shipped level table, so that a level index or character the
// game can choose does not run into a missing entry.
TEST_F(LevelSceneTest, SceneCoversEveryLevelIndexAndCharacter) {
  auto& level = play(0, kEasy);
  for (auto* list : {&level.levels, &level.objectives, &level.normal, &level.hard, &level.vivive}) {
    EXPECT_EQ(list->size(), static_cast<size_t>(shipped::kLevelCount));
    EXPECT_TRUE(std::none_of(list->begin(), list->end(), [](auto* go) { return go == nullptr; }));
  }
  std::vector<float> countdowns;
  for (const auto& row : shipped::kLevels) countdowns.push_back(row.countdown);
  // The whole vector is compared, so the countdowns must also stand in level order.
  EXPECT_EQ(level.timer->maxTimer, countdowns);
  EXPECT_EQ(level.heroes.size(), 2u);
  EXPECT_EQ(level.heroButtons.size(), 2u);
  EXPECT_EQ(level.selection.size(), 5u);
  for (auto* hero : level.heroes) {
    EXPECT_EQ(hero->tag(), "Player");
    EXPECT_NE(hero->getComponent<RigidBody>(), nullptr);
    auto colliders = hero->getComponents<Collider>();
    EXPECT_TRUE(std::any_of(colliders.begin(), colliders.end(), [](Collider* c) { return c->isTrigger(); }));
    EXPECT_NE(hero->getComponent<PlayerHealht>(), nullptr);
  }
  // Every layout of every mode has targets with trigger colliders (melee enemies also have a
  // solid capsule); every level has its hazards.
  for (auto* list : {&level.normal, &level.hard, &level.vivive})
    for (auto* layout : *list) {
      // No frame has run yet, so the search must not depend on which layouts are switched on;
      // hence the true.
      auto colliders = layout->getComponentsInChildren<Collider>(true);
      EXPECT_TRUE(std::any_of(colliders.begin(), colliders.end(), [](Collider* c) { return c->isTrigger(); }))
          << layout->name();
      for (auto* c : colliders) EXPECT_EQ(c->gameObject().tag(), "Target");
    }
  // Each layout holds the level table's count of targets for its mode.
  const std::vector<GameObject*>* byMode[shipped::kModeCount] = {&level.vivive, &level.normal, &level.hard};
  for (int i = 0; i < shipped::kLevelCount; ++i)
    for (int mode = 0; mode < shipped::kModeCount; ++mode) {
      const GameObject* layout = (*byMode[mode])[i];
      const auto& kids = layout->transform().children();
      // Counts direct children only, so a target that carries further colliders or tagged parts
      // below it still counts once.
      EXPECT_EQ(std::count_if(kids.begin(), kids.end(), [](auto* t) { return t->gameObject().tag() == "Target"; }),
                shipped::kLevels[i].enemies[mode])
          << layout->name();
    }
  // The tags are gathered from objects with colliders, since the hero meets these hazards by
  // contact and a tagged object without one would have no effect.
  for (auto* lv : level.levels) {
    std::vector<std::string> tags;
    for (auto* c : lv->getComponentsInChildren<Collider>(true)) tags.push_back(c->gameObject().tag());
    for (const char* tag : {"water", "DeathArea", "medikit"})
      EXPECT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << lv->name() << " has no " << tag;
  }
  // The follow camera is switched on with the chosen hero.
  frame();
  ASSERT_NE(world.findWithTag("MainCamera"), nullptr);
}

TEST_F(LevelSceneTest, RewardByLevelIndexAndTheNextLevelOpenedOnlyFromTheHighestOpenOne) {
  struct Case {
    int level, unlockBefore, scoreBefore;
    int reward, unlockAfter;
  };
  // In these rows the reward is 100 times the level index, with index 0 paid like index 1.
  // unlockNum rises by one only when it equals the level played: level 9 with unlockNum 9 gives
  // 10, while level 1 with unlockNum 5 leaves 5.
  const Case cases[] = {
      {0, 0, 0, 100, 1}, {1, 1, 0, 100, 2},   {2, 2, 5000, 200, 3},
      {3, 3, 0, 300, 4}, {9, 9, 70, 900, 10}, {1, 5, 40, 100, 5},  // below the highest open level: paid, nothing opened
      {0, 3, 0, 100, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", unlockNum " + std::to_string(c.unlockBefore));
    CaseLaunch launch(store);
    World w;
    store.clear();
    log.clear();
    session().LevelNum = c.level;
    storeValue("Mode", kEasy);
    storeValue("unlockNum", c.unlockBefore);
    storeValue("Score", c.scoreBefore);
    SceneLevel level(w);
    ASSERT_TRUE(level.errors.empty()) << joined(level.errors);
    w.runFrame(kFrame);
    // Counted after the first frame, because the chosen layout is switched on by then and its
    // targets can be found.
    const auto targets = w.countWithTag("Target");
    ASSERT_GT(targets, 0u);
    EXPECT_EQ(level.totalEnemies->text, std::to_string(targets));
    runSeconds(w, 1);
    EXPECT_FALSE(session().completeTimer) << "not won while targets remain";
    level.clearTargets();
    w.runFrame(kFrame);  // they are gone at the end of this frame
    w.runFrame(kFrame);
    EXPECT_TRUE(session().completeTimer);
    EXPECT_EQ(level.totalEnemies->text, "0");
    // The logged sum leaves out the 50 coins added as the count-up starts. For level 9 with 70
    // coins the line says 970, while the stored balance ends at 1020.
    EXPECT_TRUE(log.has("score is :" + std::to_string(c.scoreBefore + c.reward)));
    EXPECT_EQ(stored("Score"), c.scoreBefore + c.reward + 50) << "the count-up pays 50 as it starts";
    // The controller keeps the reward and the balance from before the win apart, as the two side
    // count-ups need them separately.
    EXPECT_FLOAT_EQ(level.controller->gainedScore, static_cast<float>(c.reward));
    EXPECT_FLOAT_EQ(level.controller->currentScore, static_cast<float>(c.scoreBefore));
    runSeconds(w, 10);
    EXPECT_EQ(stored("Score"), c.scoreBefore + c.reward + 50);
    EXPECT_EQ(stored("unlockNum"), c.unlockAfter) << "opened at most once however long the level stays won";
    EXPECT_EQ(log.count("SHow"), 1);
  }
}

TEST_F(LevelSceneTest, LevelWithoutTargetsIsWonOnItsFirstFrame) {
  auto& level = play(0, kNoLayout);
  EXPECT_FALSE(level.levelComplete->activeSelf());
  frame();
  EXPECT_TRUE(session().completeTimer);
  EXPECT_TRUE(level.levelComplete->activeSelf());
  // Both searches run over this one copy of the log, so comparing the two iterators compares the
  // order in which the lines were written.
  const auto all = lines(log);
  auto shown = std::find(all.begin(), all.end(), "SHow");
  auto paid = std::find(all.begin(), all.end(), "score is :100");
  ASSERT_NE(shown, all.end());
  ASSERT_NE(paid, all.end());
  EXPECT_LT(shown, paid) << "the banner line comes before the payment line";
  // An empty balance plus the 100 reward plus the 50 bonus.
  EXPECT_EQ(score(), 150);
  EXPECT_EQ(stored("unlockNum"), 1);
  EXPECT_EQ(level.coinsGet->text, "0") << "the balance shown this frame was read before the payment";
  frame();
  EXPECT_EQ(level.coinsGet->text, "150");
  EXPECT_TRUE(level.controller->IsInvoking("netCheck"));
  runSeconds(world, 1);
  EXPECT_FALSE(level.controller->IsInvoking("netCheck")) << "the network check ran 1 s after the start";
}

TEST_F(LevelSceneTest, CountUpClimbsFromZeroToTheWholeBalanceInTwoAndAHalfSeconds) {
  // Level index 2 pays 200, so the balance to reach is 5000 + 200 + 50 = 5250.
  auto& level = play(2, kNoLayout, 5000);
  frame();  // won here
  ASSERT_NE(level.controller->audi.get(), nullptr);
  EXPECT_TRUE(level.controller->audi->isPlaying()) << "the coin sound starts with the count";
  std::vector<int> shown;
  int framesToEnd = 0;
  // The limit of 400 frames ends the loop if the closing line never comes; the count should need
  // about 150.
  while (!log.has("5250total ") && framesToEnd < 400) {
    frame();
    ++framesToEnd;
    shown.push_back(std::stoi(level.displayScore->text));
  }
  EXPECT_NEAR(framesToEnd, 150, 1) << "2.5 s of game time at 60 frames a second";
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), 0);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(shown.back(), 5250);
  // Halfway through, a steady climb stands near 2625. The wide bounds allow for rounding but
  // reject a count that jumps to the end or stays near zero.
  EXPECT_GT(shown[shown.size() / 2], 2000);
  EXPECT_LT(shown[shown.size() / 2], 3300);
  EXPECT_EQ(log.count("5250total "), 1);
  EXPECT_EQ(score(), 5250);
}

TEST_F(LevelSceneTest, ResultPanelOpensFourSecondsAfterTheWinWithTheBalance) {
  auto& level = play(2, kNoLayout, 5000);
  frame();
  // The two waits bracket the four-second delay: still closed at about 3.95 s, open at about 4.05
  // s.
  runSeconds(world, 3.95);
  EXPECT_FALSE(level.successPanel->activeSelf());
  runSeconds(world, 0.1);
  EXPECT_TRUE(level.successPanel->activeSelf());
  EXPECT_EQ(level.coinText->text, "5250") << "the 50-coin bonus is already in";
  // The rewarded-offer panel on the result screen reveals its two buttons 2 s on and pauses.
  GameObject* next = level.find("NextButton");
  GameObject* menu = level.find("SuccessMenuButton");
  ASSERT_TRUE(next && menu);
  EXPECT_FALSE(next->activeSelf());
  // The offer's two seconds run from the opening of the panel, so 2.3 s is past them. The game is
  // then paused, which is why the time scale is expected to be 0.
  runSeconds(world, 2.3);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(log.has("showwww"));
}

TEST_F(LevelSceneTest, PausingHoldsTheCountUpAndTheResultPanel) {
  auto& level = play(2, kNoLayout, 5000);
  frame();
  // One second of both waits is used up before the pause, leaving 1.5 s of the 2.5 s count-up and
  // 3 s of the 4 s before the panel.
  runSeconds(world, 1);
  level.click("PauseButton");
  frame();
  const std::string held = level.displayScore->text;
  EXPECT_NE(held, "0");
  // Six seconds of frames is longer than either remaining wait, so a wait that ignored the time
  // scale would finish here and be noticed.
  runSeconds(world, 6);
  EXPECT_EQ(level.displayScore->text, held);
  EXPECT_FALSE(log.contains("total "));
  EXPECT_FALSE(level.successPanel->activeSelf());
  level.click("ResumeButton");
  // After resuming, the count-up is unfinished at 1.45 s and done at 1.55 s. The panel is still
  // closed at 2.85 s and open at 3.05 s.
  runSeconds(world, 1.45);
  EXPECT_FALSE(log.has("5250total "));
  runSeconds(world, 0.1);
  EXPECT_TRUE(log.has("5250total "));
  runSeconds(world, 1.3);
  EXPECT_FALSE(level.successPanel->activeSelf());
  runSeconds(world, 0.2);
  EXPECT_TRUE(level.successPanel->activeSelf());
}

TEST_F(LevelSceneTest, EachRewardedBonusAddsOneHundredFifty) {
  // Level index 3 pays 300. With the 50 bonus and the 150 paid during the count-up, the final
  // figure is 500.
  auto& level = play(3, kNoLayout);
  frame();
  runSeconds(world, 1);
  level.controller->onTwoXReward();  // paid while the count-up runs: it lands in the final figure
  runSeconds(world, 2);
  EXPECT_TRUE(log.has("500total "));
  runSeconds(world, 1.1);
  EXPECT_EQ(level.coinText->text, "500");
  // These calls come after the panel is open, so the shown balance has to be updated by the call
  // itself: 650, 800 and then 950.
  for (int call = 1; call <= 3; ++call) {
    level.controller->onTwoXReward();
    EXPECT_EQ(score(), 500 + 150 * call);
    EXPECT_EQ(level.coinText->text, std::to_string(500 + 150 * call));
  }
}

// Level index and unlockNum are equal, so the win does try to open the next level, and reward,
// balance and unlockNum would all pass INT_MAX. Each has to stop at that value, not wrap to a
// negative number.
TEST_F(LevelSceneTest, StoredValuesAtTheEndsOfTheirRangeStayThere) {
  storeValue("unlockNum", INT_MAX);
  auto& level = play(INT_MAX, kNoLayout, INT_MAX - 10);
  frame();
  EXPECT_TRUE(session().completeTimer);
  // INT_MAX has no exact float, so the expected value is converted the same way as the field and
  // both round alike.
  EXPECT_FLOAT_EQ(level.controller->gainedScore, static_cast<float>(INT_MAX));
  runSeconds(world, 10);
  EXPECT_EQ(score(), INT_MAX);
  EXPECT_EQ(stored("unlockNum"), INT_MAX);
  level.controller->onTwoXReward();
  EXPECT_EQ(score(), INT_MAX);
  EXPECT_EQ(level.coinText->text, std::to_string(INT_MAX));
}

// The two side count-ups are offered to the scene but never started by the level flow: starting
// them credits the reward and the old balance a second time, as written.
TEST_F(LevelSceneTest, SideCountUpsCountTheRewardThenTheOldBalanceAndCreditThem) {
  auto& level = play(2, kNoLayout, 5000);
  frame();
  ASSERT_EQ(score(), 5250);
  // Only the first routine is started by name; the second follows when it ends. The reward takes
  // the balance from 5250 to 5450 after 2.5 s, and the old 5000 takes it to 10450 after another
  // 2.5 s.
  level.controller->StartCoroutine("GainedInc");
  runSeconds(world, 2.4);
  EXPECT_FALSE(log.has("200gained "));
  runSeconds(world, 0.2);
  EXPECT_TRUE(log.has("200gained "));
  EXPECT_EQ(level.controller->gainedDisplay->text, "200");
  EXPECT_EQ(score(), 5450);
  runSeconds(world, 2.5);
  EXPECT_TRUE(log.has("5000Current "));
  EXPECT_EQ(level.controller->currentDisplay->text, "5000");
  EXPECT_EQ(score(), 10450);
  auto sideLines = lines(log);
  // Drops the other log lines so that the comparison checks the order of these two and that each
  // was written once.
  std::erase_if(sideLines, [](auto& l) { return l != "200gained " && l != "5000Current "; });
  EXPECT_EQ(sideLines, (std::vector<std::string>{"200gained ", "5000Current "}));
}

TEST_F(LevelSceneTest, CountdownStartsFromTheLevelsTimeAndShowsWholeSeconds) {
  // The first, a middle and the last level; their countdowns are whole seconds.
  for (int levelIndex : {0, shipped::kLevelCount / 2, shipped::kLevelCount - 1}) {
    SCOPED_TRACE(levelIndex);
    const int seconds = static_cast<int>(shipped::kLevels[levelIndex].countdown);
    CaseLaunch launch(store);
    World w;
    session().LevelNum = levelIndex;
    SceneLevel level(w);
    // Read before any frame has run, so the text must already show the full time when the scene is
    // loaded.
    EXPECT_EQ(level.timerText->text, std::to_string(seconds));
    runSeconds(w, 0.5);
    // Half a second later the shown number is one lower, because the fraction is cut off: 59.5
    // would show as 59.
    EXPECT_EQ(level.timerText->text, std::to_string(seconds - 1));
  }
  auto& level = play(0, kEasy);
  frame();
  struct Left {
    float seconds;
    const char* shown;
  };
  level.timer->isCountingDown = false;  // held so each value shows as it is
  // The time is cut to whole seconds, not rounded, and padded to two digits, so 7.9 shows as 07.
  // Values of 100 and more keep their three digits.
  for (auto l : {Left{7.9f, "07"}, Left{45.2f, "45"}, Left{0, "00"}, Left{120.5f, "120"}}) {
    level.timer->currentTime = l.seconds;
    frame();
    EXPECT_EQ(level.timerText->text, l.shown);
  }
}

TEST_F(LevelSceneTest, WarningSecondIsRedAndStartsTheBeep) {
  auto& level = play(0, kEasy);
  frame();
  // From 12.5 s down to 10.5 s the run covers the whole red second, with half a second on either
  // side to catch a colour that comes early or stays late.
  level.timer->currentTime = 12.5f;
  int redFrames = 0;
  bool redOutside = false;
  while (level.timer->currentTime > 10.5f) {
    frame();
    const float left = level.timer->currentTime;
    const bool red = level.timerText->color == Color::red();
    redFrames += red;
    // Records a mismatch in either direction: red outside the open range from 11 to 12, or not red
    // within it. Time and colour are read after the same frame, so they belong together.
    redOutside |= red != (left > 11 && left < 12);
  }
  EXPECT_FALSE(redOutside);
  // One second at 60 frames, with one frame of tolerance for where the steps fall against the two
  // ends.
  EXPECT_NEAR(redFrames, 60, 1);
  auto* beep = level.timer->timerBeep.get();
  ASSERT_NE(beep, nullptr);
  EXPECT_TRUE(beep->isPlaying());
}

TEST_F(LevelSceneTest, TimeOutFailsTheLevelOnceAndTheFailurePanelFollowsFourSecondsLater) {
  // With only OnFailed open, the facade's warning is the failure interstitial being asked for;
  // with only OnPause open, the same run asks for nothing the rules let through.
  for (auto [open, requests] : {std::pair{PlaceholderName::OnFailed, 1}, std::pair{PlaceholderName::OnPause, 0}}) {
    SCOPED_TRACE(placeholderNameText(open));
    CaseLaunch launch(store);
    World w;
    log.clear();
    SceneLevel level(w);
    OnlyPlacement rules(w, open);
    w.runFrame(kFrame);
    level.timer->currentTime = 0.4f;
    int frames = 0;
    // 0.4 s at 60 frames a second is 24 frames. The cap of 100 ends the loop if the timer never
    // stops counting.
    while (level.timer->isCountingDown && frames < 100) {
      w.runFrame(kFrame);
      ++frames;
    }
    EXPECT_NEAR(frames, 24, 1);
    EXPECT_EQ(level.timerText->text, "00");
    EXPECT_TRUE(level.overPanel->activeSelf());
    EXPECT_FALSE(level.gameOverPanel->activeSelf());
    runSeconds(w, 3.9);
    EXPECT_FALSE(level.gameOverPanel->activeSelf());
    // The failure interstitial belongs to the panel's opening, so nothing may have been requested
    // at 3.9 s although the level has already failed.
    EXPECT_EQ(requestsWithoutManager(log), 0);
    runSeconds(w, 0.2);
    EXPECT_TRUE(level.gameOverPanel->activeSelf());
    EXPECT_EQ(requestsWithoutManager(log), requests);
    runSeconds(w, 10);
    EXPECT_EQ(requestsWithoutManager(log), requests) << "Gamover is called once";
    // Running out of time fails the level without going through the hero's death, so its log line
    // must be absent.
    EXPECT_FALSE(log.has("Player is dead"));
  }
}

TEST_F(LevelSceneTest, AfterAWinTheCountdownGoesNegativeAndTheLevelStaysWon) {
  auto& level = play(0, kNoLayout);
  frame();
  level.timer->currentTime = 0.5f;
  // 0.5 s less 1.5 s leaves about -1, shown with its sign and two digits. The countdown keeps
  // running after a win, but passing zero must no longer fail the level.
  runSeconds(world, 1.5);
  EXPECT_EQ(level.timerText->text, "-01");
  EXPECT_FALSE(level.overPanel->activeSelf());
  runSeconds(world, 10);
  EXPECT_FALSE(level.gameOverPanel->activeSelf());
}

TEST_F(LevelSceneTest, ANewLevelClearsCompleteTimerSoItsCountdownCanFailIt) {
  auto& level = play(0, kNoLayout);
  frame();
  ASSERT_TRUE(session().completeTimer);
  // The second level needs targets: with the no-layout mode still stored it would be won on its
  // first frame and completeTimer would be set again.
  storeValue("Mode", kEasy);
  session().LevelNum = 1;
  auto errors = world.service<SceneManager>().loadScene(kLevelScene);
  ASSERT_TRUE(errors.empty()) << joined(errorTexts(errors));
  frame();  // the scene switches at the end of this frame
  // The handles still point at objects of the scene that was just replaced, so they are taken anew
  // before anything is read through them.
  level.refresh();
  frame();
  EXPECT_FALSE(session().completeTimer);
  EXPECT_EQ(level.timerText->text, "47");
  level.timer->currentTime = 0.3f;
  runSeconds(world, 0.5);
  EXPECT_TRUE(level.overPanel->activeSelf()) << "the new level fails on time";
  // Exactly one controller shows that the first level's objects went with its scene and no longer
  // act on the shared session.
  EXPECT_EQ(world.findObjectsOfType<LevelController>(true).size(), 1u);
}

TEST_F(LevelSceneTest, PauseAndResume) {
  // As in the time-out test, one placement is open at a time: pausing must produce one request
  // with OnPause open and none with OnFailed open.
  for (auto [open, requests] : {std::pair{PlaceholderName::OnPause, 1}, std::pair{PlaceholderName::OnFailed, 0}}) {
    SCOPED_TRACE(placeholderNameText(open));
    CaseLaunch launch(store);
    World w;
    log.clear();
    SceneLevel level(w);
    OnlyPlacement rules(w, open);
    runSeconds(w, 1);
    level.click("PauseButton");
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(level.pausePanel->activeSelf());
    EXPECT_EQ(requestsWithoutManager(log), requests) << "the OnPause interstitial is asked for";
    const float left = level.timer->currentTime;
    const std::string shown = level.timerText->text;
    // Five seconds of frames pass at time scale 0, and neither the countdown nor its text may
    // move. After resuming, one second takes off one second, so the pause is not made up for
    // later.
    runSeconds(w, 5);
    EXPECT_FLOAT_EQ(level.timer->currentTime, left);
    EXPECT_EQ(level.timerText->text, shown);
    level.click("ResumeButton");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(level.pausePanel->activeSelf());
    runSeconds(w, 1);
    EXPECT_NEAR(level.timer->currentTime, left - 1, 0.02);
  }
}

TEST_F(LevelSceneTest, PanelButtons) {
  auto& level = play(0, kEasy);
  frame();
  GameObject* objective = level.controller->objectivePanel.get();
  GameObject* rate = level.controller->RateUsPanel.get();
  ASSERT_TRUE(objective && rate);
  EXPECT_TRUE(objective->activeSelf());
  level.click("ObjectiveCross");
  EXPECT_FALSE(objective->activeSelf());
  rate->setActive(true);
  HeadlessPlatform platform;
  setPlatform(&platform);
  level.click("RateButton");
  EXPECT_TRUE(platform.openedURLs.empty()) << "the shipped rating address is empty";
  AppConfig config;
  config.addresses = {{"rateUs", "https://example.org/rate"}, {"otherGame1", "https://example.org/game1"}};
  // The address is looked up at the click, so the button that opened nothing before now opens the
  // configured one without reloading the level.
  setAppConfig(config);
  level.click("RateButton");
  // The button sits on the result screen, so its panel is switched on before the click.
  level.successPanel->setActive(true);
  level.click("MoreGamesButton");
  EXPECT_EQ(platform.openedURLs, (std::vector<std::string>{"https://example.org/rate", "https://example.org/game1"}));
  // The platform is a local object registered by pointer, so it is unregistered before it goes out
  // of scope.
  setPlatform(nullptr);  // the world outlives this platform
  level.click("RateCross");
  EXPECT_FALSE(rate->activeSelf());
}

TEST_F(LevelSceneTest, NavigationButtonsResetTheTimeScaleAndLoadTheirScene) {
  struct Case {
    const char* button;
    const char* panel;
    int scene;
    bool next;
  };
  // Restart, replay and retry lead to scene 4, the other buttons to scene 2. The next flag
  // separates the two uses of scene 2: it is set for the levels and next buttons and clear for the
  // menu buttons.
  const Case cases[] = {
      {"MenuButton", "PausePanel", 2, false},          {"LevelsButton", "PausePanel", 2, true},
      {"RestartButton", "PausePanel", 4, false},       {"NextButton", "SuccessPanel", 2, true},
      {"SuccessMenuButton", "SuccessPanel", 2, false}, {"ReplayButton", "SuccessPanel", 4, false},
      {"RetryButton", "GameOverPanel", 4, false},      {"FailedLevelsButton", "GameOverPanel", 2, true},
      {"FailedMenuButton", "GameOverPanel", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    CaseLaunch launch(store);
    World w;
    SceneLevel level(w);
    w.runFrame(kFrame);
    GameObject* panel = level.find(c.panel);
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    if (std::string(c.panel) == "SuccessPanel") {
      // The offer panel reveals the result screen's buttons 2 s on and pauses the game.
      runSeconds(w, 2.3);
      ASSERT_FLOAT_EQ(Time::timeScale(), 0);
    } else {
      // Sets the paused state by hand, so that the reset to 1 after the click is a real change.
      Time::setTimeScale(0);
    }
    level.click(c.button);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(session().next, c.next);
    // The click only asks for the scene; the switch happens at the end of a frame, so the active
    // index is read after one.
    w.runFrame(kFrame);
    EXPECT_EQ(w.service<SceneManager>().activeSceneIndex(), c.scene);
  }
}

// The hero meets the level's objects through its trigger collider, as in play.
class HeroContactTest : public LevelSceneTest {
 protected:
  // heroIndex has to be set before this runs, because playerNum is read as the level starts. A
  // test may call it again to load a fresh level into the same world.
  void SetUp() override {
    session().playerNum = heroIndex;
    play(0, kEasy);
    frame();
    hero = level_->heroes[static_cast<size_t>(heroIndex)];
    start = hero->transform().position();
  }
  // Looks first among the colliders of level entry 0, the one being played, so that a hazard of
  // another level is not picked. Objects outside that entry, such as a layout's targets, are found
  // by the search through the world. Gives null when neither has the tag.
  GameObject* firstTagged(const char* tag) {
    for (auto* go : level_->levels[0]->getComponentsInChildren<Collider>())
      if (go->gameObject().compareTag(tag)) return &go->gameObject();
    auto all = world.findGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
  }
  /// Puts the hero on the object for a few physics steps, then back at the start.
  void visit(GameObject* other) {
    // A failed assertion here leaves this helper only; the calling test carries on with its next
    // line.
    ASSERT_NE(other, nullptr);
    hero->transform().setPosition(other->transform().position());
    for (int i = 0; i < 4; ++i) frame();
    hero->transform().setPosition(start);
    // The frames back at the start let the contact end, so that the next visit counts as a new
    // one. That is why each visit costs exactly one point of health.
    for (int i = 0; i < 4; ++i) frame();
  }
  float health() const { return level_->health->playerHealth; }

  /// The hero in play, chosen on the second character screen.
  int heroIndex = 0;
  GameObject* hero = nullptr;
  Vector3 start;
};

// Health starts at 10 and each contact takes 1, so the tenth brings it to 0 and starts the dying
// state, not before.
TEST_F(HeroContactTest, TenTargetContactsKill) {
  GameObject* enemy = firstTagged("Target");
  for (int hit = 1; hit <= 10; ++hit) {
    visit(enemy);
    EXPECT_FLOAT_EQ(health(), 10.0f - hit);
    EXPECT_EQ(level_->health->dying(), hit == 10);
  }
  EXPECT_EQ(log.count("Target Hit"), 10);
  EXPECT_EQ(log.count("Player is dead"), 1);
  EXPECT_FLOAT_EQ(level_->healthBar->fillAmount, 0);
  EXPECT_TRUE(level_->overPanel->activeSelf());
  runSeconds(world, 4);
  EXPECT_TRUE(level_->gameOverPanel->activeSelf());
}

// The death area sets health to 0 without starting the death or refreshing the bar. Both wait for
// the next blow, which takes health to -1.
TEST_F(HeroContactTest, DeathAreaThenABlowKills) {
  visit(firstTagged("DeathArea"));
  EXPECT_FLOAT_EQ(health(), 0);
  EXPECT_FLOAT_EQ(level_->healthBar->fillAmount, 1) << "the bar still shows the old health";
  EXPECT_FALSE(level_->health->dying());
  session().damagePlayer = true;
  frame();
  EXPECT_FLOAT_EQ(health(), -1);
  EXPECT_TRUE(level_->health->dying());
  EXPECT_FLOAT_EQ(level_->healthBar->fillAmount, 0);
  EXPECT_TRUE(log.has("DamageTrue"));
}

TEST_F(HeroContactTest, FirstAidAfterDeathFillsTheBarAndIsUsedUp) {
  // The flag asks for one blow and is set again before each frame, so ten rounds take health from
  // 10 to 0.
  for (int i = 0; i < 10; ++i) session().damagePlayer = true, frame();
  ASSERT_TRUE(level_->health->dying());
  GameObject* kit = firstTagged("medikit");
  // The Ref turns empty when the kit is destroyed, whereas the raw pointer would dangle and could
  // not be tested.
  Ref<GameObject> kitRef = kit;
  visit(kit);
  EXPECT_FLOAT_EQ(health(), 10);
  EXPECT_FLOAT_EQ(level_->healthBar->fillAmount, 1);
  EXPECT_FALSE(kitRef);
  // Ten more blows use up the restored health, but the death was already reported, so its line
  // must still be there just once.
  for (int i = 0; i < 10; ++i) session().damagePlayer = true, frame();
  EXPECT_EQ(log.count("Player is dead"), 1);
}

TEST_F(HeroContactTest, WaterTwiceOrWaterThenTimeOutShowTheFailurePanelOnce) {
  // Either hero: the countdown fails the one in play, whose failure was already under way.
  for (auto [heroPlayed, thenTimeOut] : {std::pair{0, false}, std::pair{0, true}, std::pair{1, true}}) {
    SCOPED_TRACE(std::string(thenTimeOut ? "water then time-out" : "water twice") + " with hero " +
                 std::to_string(heroPlayed));
    heroIndex = heroPlayed;
    // Loads the level again with the hero of this case; the world is shared by all three cases.
    SetUp();
    ASSERT_TRUE(hero->activeInHierarchy());
    log.clear();
    OnlyPlacement rules(world, PlaceholderName::OnFailed);
    visit(firstTagged("water"));
    EXPECT_TRUE(level_->overPanel->activeSelf());
    EXPECT_FLOAT_EQ(health(), 10);
    runSeconds(world, 1);
    if (thenTimeOut)
      level_->timer->currentTime = 0.1f;
    else
      visit(firstTagged("water"));
    // The first contact started the four-second wait, and about 3.8 s of it have passed here. The
    // panel must open within the next half second; a wait restarted by the second failure would
    // end about a second later.
    runSeconds(world, 2.5);
    EXPECT_FALSE(level_->gameOverPanel->activeSelf());
    runSeconds(world, 0.5);
    EXPECT_TRUE(level_->gameOverPanel->activeSelf());
    // Long enough for a second failure sequence to finish, so a duplicate request would show up in
    // the count.
    runSeconds(world, 6);
    EXPECT_EQ(requestsWithoutManager(log), 1);
    session() = Session{};  // the next case plays as a new launch would
  }
}

TEST_F(HeroContactTest, BloodOverlayHiddenWhileCarButtonIsSet) {
  session().damagePlayer = true;
  frame();
  EXPECT_TRUE(level_->blood->activeSelf());
  session().carButton = true;
  frame();
  EXPECT_FALSE(level_->blood->activeSelf());
  // A blow while the flag is up starts a new blood routine after that frame's hiding step; the
  // next frame hides the overlay again although the routine still runs.
  session().damagePlayer = true;
  frame();
  EXPECT_TRUE(level_->blood->activeSelf());
  frame();
  EXPECT_FALSE(level_->blood->activeSelf()) << "hidden on every frame, also in the middle of a blood routine";
  session().carButton = false;
  // Lets the earlier blood routines run out, so that the next blow is timed alone: the overlay is
  // on after its frame and gone 0.75 s later.
  runSeconds(world, 1);
  session().damagePlayer = true;
  frame();
  EXPECT_TRUE(level_->blood->activeSelf());
  runSeconds(world, 0.75);
  EXPECT_FALSE(level_->blood->activeSelf());
}

TEST_F(LevelSceneTest, ListIndexBeyondTheSceneIsLoggedAndTheLevelGoesOn) {
  storeValue("SelectedPlayer", 7);
  // Past the end of the level lists by more than one, so the message must carry the index asked
  // for and not merely the list's size.
  const int beyond = shipped::kLevelCount + 2;
  auto& level = play(beyond, kEasy);
  frame();
  std::vector<std::string> errors;
  for (auto& e : log.entries())
    if (e.level == LogLevel::Error) errors.push_back(e.text);
  // The timer and both level lists hold the same number of entries, so their three lines share
  // this ending.
  const std::string missing =
      " has no entry at index " + std::to_string(beyond) + " (it has " + std::to_string(shipped::kLevelCount) + ")";
  EXPECT_EQ(errors, (std::vector<std::string>{"Timer: maxTimer" + missing, "LevelController: ViviveMode" + missing,
                                              "LevelController: levels" + missing,
                                              "LevelController: SelectionPlayer has no entry at index 7 (it has 5)"}));
  EXPECT_TRUE(level.heroes[0]->activeSelf()) << "the hero still plays";
  EXPECT_TRUE(session().completeTimer) << "no layout, no target: won at once";
  // The win came on the first frame, so five seconds is past the four-second wait for the result
  // panel.
  runSeconds(world, 5);
  EXPECT_TRUE(level.successPanel->activeSelf());
}

}  // namespace
