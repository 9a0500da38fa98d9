// The level scene played headless against its enemies: a scripted hero is chased round a
// building and struck at, punched by a melee enemy, and wins the level by defeating both.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/DetectCollision.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/StickmanController.h"
#include "game/enemies/StickmanDie.h"
#include "game/frontend/menuMangaer.h"
#include "game/session/Session.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace leveltest;

namespace {

constexpr int kNormal = 1;

class EnemyScenarioTest : public FreshLaunch {
 protected:
  EnemyScenarioTest() {
    session().LevelNum = 0;
    storeValue("Mode", kNormal);
    level = std::make_unique<SceneLevel>(world);
    world.runFrame(kFrame);
    hero = world.findWithTag("Player");
    stickman = world.findObjectOfType<StickmanController>();
    melee = world.findObjectOfType<EnemyController>();
    // The first level's normal layout, thinned to its first stickman and first melee enemy.
    const std::vector<GameObject*> targets = world.findGameObjectsWithTag("Target");
    for (GameObject* t : targets)
      if (stickman && melee && t != &stickman->gameObject() && t != &melee->gameObject()) t->setActive(false);
  }

  /// A trigger that the physics reports to what it overlaps, as the hero's hit volumes are.
  GameObject& striker(const char* name, const char* tag) {
    auto& go = world.createObject(name);
    go.setTag(tag);
    go.transform().setPosition(kAway);
    go.addComponent<RigidBody>().setUseGravity(false);
    auto& c = go.addComponent<SphereCollider>();
    c.setIsTrigger(true);
    c.setRadius(0.4f);
    return go;
  }
  /// Puts the striker on the enemy for a few frames, then far away again.
  void strike(GameObject& with, const GameObject& enemy) {
    with.transform().setPosition(enemy.transform().position() + Vector3{0, 1, 0});
    for (int i = 0; i < 3; ++i) world.runFrame(kFrame);
    with.transform().setPosition(kAway);
    for (int i = 0; i < 3; ++i) world.runFrame(kFrame);
  }
  /// Walks the hero to `to` at `speed` metres per second, a frame at a time.
  void walkHero(Vector3 to, float speed) {
    for (;;) {
      Vector3 at = hero->transform().position();
      Vector3 left = to - at;
      left.y = 0;
      const float step = speed * kFrame;
      if (left.magnitude() <= step) break;
      hero->transform().setPosition(at + left.normalized() * step);
      world.runFrame(kFrame);
      track();
    }
  }
  void track() {
    const Vector3 p = stickman->transform().position();
    minX = std::min(minX, p.x);
    // The building's footprint with the agent's clearance: never crossed.
    if (stickman->attackTimer() < lastAttackTimer) ++strikes;
    lastAttackTimer = stickman->attackTimer();
    if (p.x > -46.9f && p.x < -33.1f && p.z > 33.1f && p.z < 46.9f) ++insideBuilding;
  }
  float healthOfHero() const { return hero->getComponent<PlayerHealht>()->playerHealth; }

  static constexpr Vector3 kAway{120, 0, -120};
  World world;
  std::unique_ptr<SceneLevel> level;
  GameObject* hero = nullptr;
  StickmanController* stickman = nullptr;
  EnemyController* melee = nullptr;
  float minX = 1e9f;
  int insideBuilding = 0;
  int strikes = 0;
  float lastAttackTimer = 0;
};

TEST_F(EnemyScenarioTest, ChasedRoundABuildingPunchedAndTheLevelWonByDefeatingBoth) {
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(stickman, nullptr);
  ASSERT_NE(melee, nullptr);
  ASSERT_EQ(world.countWithTag("Target"), 2u);
  ASSERT_TRUE(world.service<NavigationWorld>().hasMesh());
  GameObject& stick = stickman->gameObject();
  GameObject& fighter = melee->gameObject();

  // The stickman on the east side of the first building notices the hero south of it, and
  // follows the hero round the south-west corner to the west side.
  stick.transform().setPosition({-30, 0, 36});
  hero->transform().setPosition({-30, 0.05f, 30.5f});
  for (int i = 0; i < 3; ++i) world.runFrame(kFrame);
  ASSERT_EQ(stickman->enemy_State, CHASE);
  lastAttackTimer = stickman->attackTimer();
  walkHero({-50, 0, 30.5f}, 3.5f);
  walkHero({-50, 0, 42}, 3.5f);
  for (int i = 0; i < 240 && stickman->enemy_State != ATTACK; ++i) {
    world.runFrame(kFrame);
    track();
  }
  EXPECT_EQ(stickman->enemy_State, ATTACK);
  EXPECT_LT(minX, -47) << "it came round to the west side";
  EXPECT_EQ(insideBuilding, 0) << "along the navigation mesh, not through the building";
  EXPECT_GE(strikes, 1) << "and struck";
  EXPECT_FLOAT_EQ(healthOfHero(), 10) << "a strike is an animation; only contacts and punches hurt";

  // The melee enemy punches: one point at once, then one a second.
  const Vector3 m = fighter.transform().position();
  hero->transform().setPosition({m.x + 1.5f, 0.05f, m.z});
  world.runFrame(kFrame);
  world.runFrame(kFrame);
  const float before = healthOfHero();
  EXPECT_FLOAT_EQ(before, 9) << "the first punch lands at once";
  runSeconds(world, 3.1);
  EXPECT_FLOAT_EQ(healthOfHero(), 6);
  EXPECT_EQ(log.count("DamageTrue"), 4);

  // The hero steps away from both; five sword contacts remove the stickman 2 s later.
  hero->transform().setPosition({30, 0.05f, -20});
  runSeconds(world, 0.5);
  GameObject& sword = striker("sword", "sword");
  for (int hitNo = 0; hitNo < 5; ++hitNo) strike(sword, stick);
  EXPECT_EQ(stick.getComponent<StickmanDie>()->CurrentHealth, 0);
  const ObjectHandle stickHandle = stick.handle();
  runSeconds(world, 1.8);
  EXPECT_TRUE(Object::alive(stickHandle));
  runSeconds(world, 0.2);
  EXPECT_FALSE(Object::alive(stickHandle));
  EXPECT_FALSE(session().completeTimer) << "the melee enemy is still standing";

  // Two car hits end the melee enemy; the level completes when it goes, 3 s on.
  GameObject& car = striker("Car", "CarKiller");
  const ObjectHandle fighterHandle = fighter.handle();
  const size_t pickups = world.countWithTag("medikit");
  strike(car, fighter);
  strike(car, fighter);
  EXPECT_FLOAT_EQ(fighter.getComponent<DetectCollision>()->healthPoints, 0);
  runSeconds(world, 2.7);
  EXPECT_TRUE(Object::alive(fighterHandle));
  EXPECT_FALSE(session().completeTimer);
  runSeconds(world, 0.5);
  EXPECT_FALSE(Object::alive(fighterHandle));
  EXPECT_TRUE(session().completeTimer);
  EXPECT_EQ(world.countWithTag("medikit"), pickups + 1) << "it dropped a first-aid pickup";
}

}  // namespace

namespace {

class LevelNavMeshTest : public FreshLaunch {};

// The city's mesh is baked once; every later load of the level takes it from the cache.
TEST_F(LevelNavMeshTest, SecondLoadTakesTheCityMeshFromTheCache) {
  testsupport::TempDir cache;
  NavMeshBakeReport bakes[2];
  for (auto& bake : bakes) {
    CaseLaunch launch(store);
    World w;
    w.service<NavigationWorld>().setCacheDir(cache.path());
    SceneLevel level(w);
    ASSERT_TRUE(level.errors.empty());
    w.runFrame(kFrame);
    bake = w.service<NavigationWorld>().lastBake();
  }
  EXPECT_TRUE(bakes[0].ok);
  EXPECT_FALSE(bakes[0].fromCache);
  EXPECT_GT(bakes[0].polygons, 0);
  EXPECT_TRUE(bakes[1].fromCache);
  EXPECT_EQ(bakes[1].hash, bakes[0].hash);
  EXPECT_EQ(bakes[1].polygons, bakes[0].polygons);
}

}  // namespace
