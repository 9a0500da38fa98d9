// The level scene's enemies meet a car coming down the lane they stand in: they leave the lane
// before it arrives, so the car drives by instead of stopping with a figure inside its body.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/enemies/DetectCollision.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/StickmanDie.h"
#include "game/enemies/TrafficLanes.h"
#include "sdk/vehicles/WaypointFollower.h"
#include "sdk/vehicles/WaypointRoute.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"
#include "tests/scenarios/TrafficCars.h"

using namespace engine;
using scenario::carOnAStraight;
using namespace leveltest;

namespace {

// Puts a real enemy in front of a real traffic car and measures how near the car's centre line the
// figure is while the car goes by, then checks the lane rule alone on fixed positions. The scene
// test runs four passes, two kinds of enemy at two offsets, sharing one world, so each pass moves
// its figure away at the end. Distances are taken on the ground plane, with height dropped.
Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }

// Tells the kinds apart by component, DetectCollision for melee and StickmanDie for the other, and
// returns the first active match or null.
GameObject* enemyOfKind(World& world, bool melee) {
  for (GameObject* go : world.findGameObjectsWithTag("Target")) {
    if (!go->activeInHierarchy()) continue;
    if (melee ? go->getComponent<DetectCollision>() != nullptr : go->getComponent<StickmanDie>() != nullptr) return go;
  }
  return nullptr;
}

class EnemiesKeepOutOfTrafficTest : public FreshLaunch {
 protected:
  EnemiesKeepOutOfTrafficTest() {
    storeValue("Mode", 0);
    level = std::make_unique<SceneLevel>(world);
  }
  World world;
  std::unique_ptr<SceneLevel> level;
};

TEST_F(EnemiesKeepOutOfTrafficTest, AnEnemyInALaneLeavesItBeforeTheCarArrivesAndTheCarDrivesBy) {
  ASSERT_TRUE(level->errors.empty());
  runSeconds(world, 0.1);
  const WaypointFollower* used = nullptr;
  // Dead in the middle of the lane and off to one side of it.
  for (bool melee : {false, true}) {
    for (float offset : {0.0f, 0.7f}) {
      SCOPED_TRACE(std::string(melee ? "melee enemy" : "stickman") + (offset > 0 ? ", off centre" : ", centred"));
      GameObject* enemy = enemyOfKind(world, melee);
      ASSERT_NE(enemy, nullptr);
      WaypointFollower* car = carOnAStraight(world, used);
      ASSERT_NE(car, nullptr);
      used = car;
      car->resume();
      const Vector3 forward = flat(car->transform().forward()).normalized();
      // A quarter turn of forward on the ground: facing (0, 0, 1) gives right (1, 0, 0).
      const Vector3 right{forward.z, 0, -forward.x};
      const Vector3 start = car->transform().position();
      auto* agent = enemy->getComponent<NavMeshAgent>();
      ASSERT_NE(agent, nullptr);
      ASSERT_TRUE(agent->warp(start + forward * 12 + right * offset));
      float closest = INFINITY;
      for (int frame = 0; frame < 150; ++frame) {
        runSeconds(world, 1.0 / 60);
        const Vector3 rel = flat(enemy->transform().position() - car->transform().position());
        const float along = Vector3::dot(rel, forward);
        // Sideways distance counts only while the figure is within 2.3 m of the car's centre along
        // its heading. If that never happens, closest stays infinite, so the distance check below
        // is what proves the car went by.
        if (std::fabs(along) < 2.3f) closest = std::min(closest, std::fabs(Vector3::dot(rel, right)));
      }
      EXPECT_GT(closest, 1.0f) << "the figure stood in the car's body as it went by";
      EXPECT_FALSE(car->isPaused());
      // The figure started 12 m ahead, so 15 m puts the car 3 m beyond that spot, within the 2.5 s
      // of the loop.
      EXPECT_GT(Vector3::dot(flat(car->transform().position() - start), forward), 15.0f)
          << "the car drove on past where the figure stood";
      // Clears the lane, as the next pass may pick this same enemy again.
      agent->warp(start + right * 40);
    }
  }
}

TEST(TrafficLaneTest, AWayOutOnlyFromTheLaneAheadOfAMovingCar) {
  const Vector3 car{0, 0, 0}, north{0, 0, 7};
  struct Case {
    const char* name;
    Vector3 at, velocity, expected;
  };
  // An empty expected vector means no way out is offered. At 7 m/s a figure 8 m ahead is reached
  // in about 1.1 s and must move, while one 25 m ahead has about 3.6 s and may stay.
  const Case cases[] = {
      {"ahead, right of centre: to the car's right", {0.5f, 0, 8}, north, {1, 0, 0}},
      {"ahead, left of centre: to the car's left", {-0.5f, 0, 8}, north, {-1, 0, 0}},
      {"beside the lane", {2.5f, 0, 8}, north, {}},
      {"behind the car", {0, 0, -4}, north, {}},
      {"too far ahead to be reached soon", {0, 0, 25}, north, {}},
      {"a car standing still", {0, 0, 3}, {}, {}},
      {"a car driving east, the figure on its left", {6, 0, 0.5f}, {7, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    const Vector3 way = trafficlane::wayOut(c.at, car, c.velocity, TrafficLanes::kClearance, TrafficLanes::kHorizon);
    EXPECT_NEAR(way.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(way.z, c.expected.z, 1e-4f) << c.name;
  }
}

}  // namespace
