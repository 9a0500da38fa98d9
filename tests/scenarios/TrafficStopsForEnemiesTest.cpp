// The level scene's traffic meets an enemy standing in its lane: the car stops short of the
// figure instead of driving through it, and drives on once the lane is clear.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/enemies/DetectCollision.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/StickmanController.h"
#include "game/enemies/StickmanDie.h"
#include "sdk/vehicles/WaypointFollower.h"
#include "sdk/vehicles/WaypointRoute.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"
#include "tests/scenarios/TrafficCars.h"

using namespace engine;
using scenario::carOnAStraight;
using namespace leveltest;

namespace {

// Drops the height, so distances and headings are measured along the ground.
Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }

// An enemy of the kind, stood still where it is put: its own behaviours and agent switched off.
GameObject* standingEnemy(World& world, bool melee) {
  // The first active object tagged "Target" with the wanted component is taken: DetectCollision
  // marks the melee kind, StickmanDie the other. With no match the result is null, which the test
  // asserts against.
  for (GameObject* go : world.findGameObjectsWithTag("Target")) {
    if (!go->activeInHierarchy()) continue;
    if (melee ? !go->getComponent<DetectCollision>() : !go->getComponent<StickmanDie>()) continue;
    if (auto* walk = go->getComponent<StickmanController>()) walk->setEnabled(false);
    if (auto* run = go->getComponent<EnemyController>()) run->setEnabled(false);
    if (auto* agent = go->getComponent<NavMeshAgent>()) agent->setEnabled(false);
    return go;
  }
  return nullptr;
}

class TrafficStopsForEnemiesTest : public FreshLaunch {
 protected:
  TrafficStopsForEnemiesTest() {
    // Stored before the level is made, so the value is in place while the scene is being set up.
    storeValue("Mode", 0);
    level = std::make_unique<SceneLevel>(world);
  }
  // Declared before level, so it is destroyed after it: the level was built on this world.
  World world;
  std::unique_ptr<SceneLevel> level;
};

TEST_F(TrafficStopsForEnemiesTest, ACarStopsShortOfAnEnemyInItsLaneAndDrivesOnWhenItLeaves) {
  ASSERT_TRUE(level->errors.empty());
  runSeconds(world, 0.1);
  for (bool melee : {false, true}) {
    SCOPED_TRACE(melee ? "melee enemy" : "stickman");
    GameObject* enemy = standingEnemy(world, melee);
    ASSERT_NE(enemy, nullptr);
    WaypointFollower* car = carOnAStraight(world);
    ASSERT_NE(car, nullptr);
    const Vector3 forward = flat(car->transform().forward()).normalized();
    const Vector3 start = car->transform().position();
    enemy->transform().setPosition(start + forward * 9);
    runSeconds(world, 2);
    EXPECT_TRUE(car->isPaused());
    // The signed distance along the car's starting heading: it begins at 9, shrinks as the car
    // comes on and turns negative once the car is past. A gap below 6 therefore means the car
    // drove more than 3 units before it stopped.
    const float gap = Vector3::dot(flat(enemy->transform().position() - car->transform().position()), forward);
    EXPECT_GT(gap, 1.5f) << "the car stands in front of the figure, not on or past it";
    EXPECT_LT(gap, 6.0f) << "the car came on until it met the figure";
    const Vector3 stoppedAt = car->transform().position();
    // Fifty units below the start the figure is out of the lane without being destroyed.
    enemy->transform().setPosition(start + Vector3{0, -50, 0});
    runSeconds(world, 1);
    EXPECT_FALSE(car->isPaused());
    EXPECT_GT(flat(car->transform().position() - stoppedAt).magnitude(), 3.0f);
  }
}

}  // namespace
