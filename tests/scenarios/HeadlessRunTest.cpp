// What `stickcity --headless --scene 5 --level 2 --set Score=5000 --frames 600` does, in process:
// the flags applied, the level scene loaded through the scene manager, 600 frames of 1/60 s.
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "game/frontend/PlayerSelectionManger.h"
#include "game/frontend/menuMangaer.h"
#include "game/level/LevelFlags.h"
#include "game/session/Session.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"

using namespace engine;
using namespace leveltest;

namespace {

class HeadlessRunTest : public FreshLaunch {};

TEST_F(HeadlessRunTest, FlagsSetOnlyTheValuesGiven) {
  applyLevelFlags(2, std::nullopt);
  EXPECT_EQ(session().LevelNum, 2);
  EXPECT_EQ(session().playerNum, 0);
  applyLevelFlags(std::nullopt, 1);
  EXPECT_EQ(session().LevelNum, 2);
  EXPECT_EQ(session().playerNum, 1);
}

TEST_F(HeadlessRunTest, SixHundredFramesOfLevelTwoWithFiveThousandCoins) {
  struct Case {
    const char* name;
    int mode;
    std::vector<std::string> levelLines;
    int scoreAfter;
    bool resultPanel;
    float timeLeft;
  };
  const Case cases[] = {
      // The placeholder targets of the layouts are not defeated by anyone yet, so the level plays on.
      {"easy layout, targets standing", 0, {}, 5000, false, 38},
      // Won on the first frame; the result panel at 4 s; its offer panel pauses the game 0.1 s
      // (real) and 2 s (game) after it starts, which stops the countdown at about 48 - 6.15.
      {"no layout, nothing to defeat", 3, {"SHow", "score is :5200", "5250total "}, 5250, true, 41.85f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CaseLaunch launch(store);
    World world;
    store.clear();
    log.clear();
    applyLevelFlags(2, std::nullopt);
    storeValue("Score", 5000);
    if (c.mode) storeValue("Mode", c.mode);
    SceneLevel level(world);
    ASSERT_TRUE(level.errors.empty());
    for (int i = 0; i < 600; ++i) world.runFrame(kFrame);
    std::vector<std::string> levelLines;
    for (auto& line : lines(log))
      if (line == "SHow" || line.rfind("score is :", 0) == 0 || line.find("total ") != std::string::npos)
        levelLines.push_back(line);
    EXPECT_EQ(levelLines, c.levelLines);
    EXPECT_EQ(stored("Score"), c.scoreAfter);
    EXPECT_EQ(level.successPanel->activeSelf(), c.resultPanel);
    EXPECT_NEAR(level.timer->currentTime, c.timeLeft, 0.02) << "level 2 allows 48 s";
    EXPECT_FALSE(level.overPanel->activeSelf());
    EXPECT_EQ(stored("unlockNum"), 0) << "level 2 is beyond the highest open level of a fresh store";
    for (auto& e : log.entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
  }
}

TEST_F(HeadlessRunTest, CharacterFlagPicksTheSecondHeroAndPutsItAtTheStart) {
  applyLevelFlags(0, 1);
  World world;
  SceneLevel level(world);
  level.heroes[1]->transform().setPosition({3, 0, 3});
  world.runFrame(kFrame);
  EXPECT_FALSE(level.heroes[0]->activeSelf());
  EXPECT_TRUE(level.heroes[1]->activeSelf());
  EXPECT_FALSE(level.heroButtons[0]->activeSelf());
  EXPECT_TRUE(level.heroButtons[1]->activeSelf());
  GameObject* start = level.find("StartPoint");
  ASSERT_NE(start, nullptr);
  EXPECT_LT(Vector3::distance(level.heroes[1]->transform().position(), start->transform().position()), 0.05f);
}

}  // namespace
