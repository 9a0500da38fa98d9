// The novice's habits and its lag, on a bare street: a hero, one target ahead and nothing else, so
// the first touch of the stick can be timed to the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/bot/NoviceBot.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

struct NoviceBotTest : ::testing::Test {
  Runtime runtime;  // a launch of its own: no stick left over from another test
  World world;
};

TEST_F(NoviceBotTest, EachSeedReadsAndReactsWithinAPlayersRange) {
  std::set<float> readings, reactions;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    NoviceBot bot(world);
    bot.start(seed, kFrame);
    EXPECT_GE(bot.readingSeconds(), 2.0f) << seed;
    EXPECT_LT(bot.readingSeconds(), 5.0f) << seed;
    EXPECT_GE(bot.reactionSeconds(), 0.25f) << seed;
    EXPECT_LT(bot.reactionSeconds(), 0.40f) << seed;
    readings.insert(bot.readingSeconds());
    reactions.insert(bot.reactionSeconds());
  }
  EXPECT_GT(readings.size(), 30u) << "the seed draws the reading time";
  EXPECT_GT(reactions.size(), 30u) << "the seed draws the reaction time";
}

// Nothing touches the stick while the objective is read; the push that seeing the target leads to
// lands a reaction time after the reading ends, towards the target give or take the aim's error.
TEST_F(NoviceBotTest, TheStickMovesAReactionTimeAfterTheReadingAndTowardsTheTarget) {
  for (uint64_t seed : {3u, 8u}) {
    SCOPED_TRACE(seed);
    World bare;  // a world of its own per seed, with the same two figures
    GameObject& h = bare.createObject("Hero");
    h.setTag("Player");
    GameObject& t = bare.createObject("Enemy");
    t.setTag("Target");
    t.transform().setPosition({0, 0, 10});
    auto& bot = bare.service<NoviceBot>();
    bot.start(seed, kFrame);
    float movedAt = -1;
    for (int i = 1; i <= 8 * 60 && movedAt < 0; ++i) {
      bare.runFrame(kFrame);
      if (std::fabs(Input::getAxis("Vertical")) > 0 || std::fabs(Input::getAxis("Horizontal")) > 0)
        movedAt = static_cast<float>(i) * kFrame;
    }
    ASSERT_GT(movedAt, 0) << "the novice never moved";
    EXPECT_NEAR(movedAt, bot.readingSeconds() + bot.reactionSeconds(), 2.5f * kFrame);
    EXPECT_GT(Input::getAxis("Vertical"), 0.9f) << "the target is straight ahead";
    EXPECT_LT(std::fabs(Input::getAxis("Horizontal")), 0.4f) << "a few degrees off at most";
  }
}

}  // namespace
