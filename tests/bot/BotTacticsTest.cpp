// Which target the bot goes for and when it fetches first aid.
#include <gtest/gtest.h>

#include <set>

#include "game/bot/BotRandom.h"
#include "game/bot/BotTactics.h"

using namespace bottactics;

namespace {

TEST(BotTargets, TheShortestRouteWinsAndTiesAreDrawnBySeed) {
  const std::vector<float> routes{30, 12, -1, 14.5f, 60};
  std::set<int> chosen;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    BotRandom random(seed);
    chosen.insert(chooseTarget(routes, 4, random));
  }
  EXPECT_EQ(chosen, (std::set<int>{1, 3})) << "12 and 14.5 are equally short with a 4 m tie; no other";
  BotRandom random(1);
  EXPECT_EQ(chooseTarget(routes, 0, random), 1);
}

TEST(BotTargets, NoRouteMeansNoTarget) {
  BotRandom random(3);
  EXPECT_EQ(chooseTarget(std::vector<float>{}, 4, random), -1);
  EXPECT_EQ(chooseTarget(std::vector<float>{-1, -1}, 4, random), -1);
}

TEST(BotTargets, TheSameSeedDrawsTheSame) {
  const std::vector<float> routes{10, 10, 10, 10};
  for (uint64_t seed : {1u, 7u, 99u}) {
    BotRandom a(seed), b(seed);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(chooseTarget(routes, 1, a), chooseTarget(routes, 1, b));
  }
}

TEST(BotFirstAid, OnlyWhenLowAndWorthTheWalk) {
  struct Case {
    float health, route, secondsLeft;
    bool wanted;
  };
  const Case cases[] = {
      {10, 5, 60, false},   // full health
      {5, 5, 60, false},    // half: fights on
      {4, 20, 60, true},    // low, pickup close
      {4, 60, 60, false},   // low, pickup far
      {2, 60, 100, true},   // nearly spent, time for the walk
      {2, 60, 20, false},   // nearly spent, no time for it
      {2, -1, 100, false},  // nothing to pick up
      {0, 5, 60, false},    // already down
  };
  for (const Case& c : cases)
    EXPECT_EQ(wantsFirstAid(c.health, 10, c.route, c.secondsLeft), c.wanted)
        << c.health << " health, " << c.route << " m, " << c.secondsLeft << " s";
}

}  // namespace
