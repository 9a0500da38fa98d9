// How the bot deals with a car driving by: walk on, wait at the kerb, or leave the lane.
#include <gtest/gtest.h>

#include "game/bot/BotTraffic.h"

using bottraffic::adviseOnCar;
using bottraffic::Move;
using engine::Vector3;

namespace {

// A car at the origin driving north (+z) at 7 m/s, as the city's traffic drives.
const Vector3 kCarAt{0, 0, 0};
const Vector3 kNorth{0, 0, 7};
constexpr float kClearance = 1.2f;
constexpr float kHorizon = 1.6f;

TEST(BotTraffic, WhatTheHeroDoesAboutACar) {
  struct Case {
    const char* what;
    Vector3 heroAt, heroVelocity, carVelocity;
    Move expected;
  };
  const Case cases[] = {
      {"on the pavement walking along the street", {5, 0, 4}, {0, 0, 5}, kNorth, Move::Go},
      {"crossing well ahead of it", {4, 0, 40}, {-5, 0, 0}, kNorth, Move::Go},
      {"crossing just behind it", {4, 0, -6}, {-5, 0, 0}, kNorth, Move::Go},
      {"about to cross in front of it", {4, 0, 8}, {-5, 0, 0}, kNorth, Move::Wait},
      {"at the kerb, not moving, in front of it", {4, 0, 6}, {0, 0, 0}, kNorth, Move::Go},
      {"standing in its lane a few metres ahead", {0.5f, 0, 8}, {0, 0, 0}, kNorth, Move::StepAside},
      {"in its lane far ahead", {0, 0, 60}, {0, 0, 0}, kNorth, Move::Go},
      {"in the lane of a car standing still", {0, 0, 5}, {0, 0, 0}, {0, 0, 0}, Move::Go},
      {"crossing in front of a car creeping to a stop", {4, 0, 6}, {-5, 0, 0}, {0, 0, 0.3f}, Move::Go},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(adviseOnCar(c.heroAt, c.heroVelocity, kCarAt, c.carVelocity, kClearance, kHorizon).move, c.expected)
        << c.what;
  }
}

TEST(BotTraffic, ALaneIsLeftToTheNearerSideAcrossTheCarsWay) {
  const auto right = adviseOnCar({0.6f, 0, 6}, {}, kCarAt, kNorth, kClearance, kHorizon);
  ASSERT_EQ(right.move, Move::StepAside);
  EXPECT_NEAR(right.away.x, 1, 1e-5f);
  EXPECT_NEAR(right.away.z, 0, 1e-5f);
  const auto left = adviseOnCar({-0.6f, 0, 6}, {}, kCarAt, kNorth, kClearance, kHorizon);
  ASSERT_EQ(left.move, Move::StepAside);
  EXPECT_NEAR(left.away.x, -1, 1e-5f);
  // Dead centre: the side the hero was walking to.
  const auto centre = adviseOnCar({0, 0, 6}, {-3, 0, 1}, kCarAt, kNorth, kClearance, kHorizon);
  ASSERT_EQ(centre.move, Move::StepAside);
  EXPECT_NEAR(centre.away.x, -1, 1e-5f);
  // A car driving east: its lane is left north or south.
  const auto east = adviseOnCar({6, 0, 0.5f}, {}, kCarAt, {7, 0, 0}, kClearance, kHorizon);
  ASSERT_EQ(east.move, Move::StepAside);
  EXPECT_NEAR(east.away.x, 0, 1e-5f);
  EXPECT_NEAR(east.away.z, 1, 1e-5f);
}

}  // namespace
