// A sample of the balance report, played in full: a change that makes one of these levels
// unwinnable for the bot fails here. The whole report is `stickcity bot --all`.
#include <gtest/gtest.h>

#include "app/BotPool.h"
#include "engine/scene/AssetsRoot.h"
#include "game/bot/BotRun.h"
#include "tests/support/TestSupport.h"

namespace {

class BotSampleTest : public ::testing::Test {
 protected:
  BotSampleTest() { engine::setAssetsRoot(testsupport::sourceDir() / "assets"); }
};

TEST_F(BotSampleTest, EachSampledLayoutIsWonByMostOfItsSeeds) {
  struct Layout {
    int mode, level;
  };
  // Main Street and East Avenue carry traffic through the fight; Central Park has none.
  for (Layout l : {Layout{0, 1}, Layout{1, 5}, Layout{2, 6}}) {
    int wins = 0;
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      const BotResult r = playLevel({l.mode, l.level, seed});
      SCOPED_TRACE(describe(r));
      EXPECT_GT(r.countdown, 0);
      if (!r.won) continue;
      ++wins;
      EXPECT_EQ(r.targetsLeft, 0);
      EXPECT_LE(r.seconds, r.countdown);
      EXPECT_GT(r.health, 0);
      EXPECT_GE(r.coins, 150) << "at least the level's reward and its bonus";
    }
    EXPECT_GE(wins, 2) << modeName(l.mode) << " level " << l.level;
  }
}

// The first levels as a new player meets them: the novice wins most seeds of Easy 1 and 2.
TEST_F(BotSampleTest, TheNoviceWinsTheFirstEasyLevelsInMostSeeds) {
  for (int level : {1, 2}) {
    int wins = 0;
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      const BotResult r = playLevel({0, level, seed, BotProfile::Novice});
      SCOPED_TRACE(describe(r));
      EXPECT_GT(r.countdown, 0);
      if (!r.won) continue;
      ++wins;
      EXPECT_EQ(r.targetsLeft, 0);
      EXPECT_GT(r.health, 0);
    }
    EXPECT_GE(wins, 2) << "Easy level " << level;
  }
}

// A seed is the whole of the novice's habits: the same seed plays the same game to the frame, and
// other seeds read, react and aim otherwise, so they play other games.
TEST_F(BotSampleTest, TheNovicePlaysTheSameForASeedAndOtherwiseForOthers) {
  const BotResult a = playLevel({0, 3, 4, BotProfile::Novice}), b = playLevel({0, 3, 4, BotProfile::Novice});
  EXPECT_EQ(describe(a), describe(b));
  EXPECT_EQ(a.seconds, b.seconds);
  EXPECT_EQ(a.health, b.health);
  EXPECT_NE(describe(a).find("(novice)"), std::string::npos) << describe(a);
  bool differs = false;
  for (uint64_t seed = 5; seed <= 7 && !differs; ++seed)
    differs = playLevel({0, 3, seed, BotProfile::Novice}).seconds != a.seconds;
  EXPECT_TRUE(differs) << "the seed changes how the novice plays";
  EXPECT_NE(playLevel({0, 3, 4, BotProfile::Expert}).seconds, a.seconds) << "the profiles play differently";
}

TEST_F(BotSampleTest, ASeedPlaysTheSameEveryTimeAndSeedsPlayDifferently) {
  const BotResult a = playLevel({1, 2, 4}), b = playLevel({1, 2, 4});
  EXPECT_EQ(describe(a), describe(b));
  EXPECT_EQ(a.seconds, b.seconds);
  bool differs = false;
  for (uint64_t seed = 5; seed <= 7 && !differs; ++seed) differs = playLevel({1, 2, seed}).seconds != a.seconds;
  EXPECT_TRUE(differs) << "the seed changes how the bot plays";
}

// A worker plays game after game in one process: a game must not depend on the one before it.
TEST_F(BotSampleTest, AGamePlaysTheSameWhateverWasPlayedBeforeIt) {
  std::vector<std::string> after;
  for (BotJob before : {BotJob{2, 6, 3}, BotJob{0, 1, 1}, BotJob{1, 7, 5}}) {
    playLevel(before);
    after.push_back(describe(playLevel({2, 6, 2})));
  }
  EXPECT_EQ(after[1], after[0]);
  EXPECT_EQ(after[2], after[0]);
}

TEST_F(BotSampleTest, WorkerProcessesReportWhatOneProcessPlays) {
  const std::vector<BotJob> jobs{{0, 1, 1}, {2, 1, 2}, {1, 3, 3}, {0, 2, 1, BotProfile::Novice}};
  const auto here = app::playAll(jobs, 1);
  const auto workers = app::playAll(jobs, 2);
  ASSERT_EQ(workers.size(), jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(describe(workers[i]), describe(here[i])) << i;
}

TEST_F(BotSampleTest, ModesAreNamedAsTheMenuNamesThem) {
  EXPECT_EQ(modeFromName("easy"), 0);
  EXPECT_EQ(modeFromName("Normal"), 1);
  EXPECT_EQ(modeFromName("HARD"), 2);
  EXPECT_EQ(modeFromName("Insane"), -1);
  EXPECT_STREQ(modeName(2), "Hard");
  EXPECT_STREQ(modeName(7), "?");
  BotProfile p = BotProfile::Expert;
  EXPECT_TRUE(profileFromName("Novice", p));
  EXPECT_EQ(p, BotProfile::Novice);
  EXPECT_TRUE(profileFromName("expert", p));
  EXPECT_EQ(p, BotProfile::Expert);
  EXPECT_FALSE(profileFromName("pro", p));
  EXPECT_EQ(p, BotProfile::Expert) << "an unknown name leaves the profile as it was";
}

TEST_F(BotSampleTest, ALevelBeyondTheSceneEndsWithoutPlay) {
  const BotResult r = playLevel({0, 99, 1});
  EXPECT_FALSE(r.won) << "a level without a layout has nothing to defeat, so it must not count as won";
  EXPECT_EQ(r.ending, "no such level");
  EXPECT_EQ(r.seconds, 0);
}

}  // namespace
