// The shipped hero prefab in a world of its own: the aim of its blows against the shipped enemy
// prefabs, and its warning when the scene has no main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/Instantiate.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/StickmanController.h"
#include "game/player/AimAssist.h"
#include "game/player/ThirdPersonCharacter.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace leveltest;

namespace {

// The expected value is an index into the enemy list, or -1 for nobody. The two edge cases stand
// at 0.95 and 0.97 radians, about 54.4 and 55.6 degrees off forward, so the default edge lies
// between them. Height is ignored up to a limit: 1.5 up still counts, 2.5 does not.
TEST(AimAssistTest, PicksTheNearestEnemyInTheConeAndNoOther) {
  const Vector3 hero{0, 0, 0}, forward{0, 0, 1};
  struct Case {
    const char* name;
    std::vector<Vector3> enemies;
    int expected;
  };
  const Case cases[] = {
      {"nobody about", {}, -1},
      {"straight ahead", {{0, 0, 2}}, 0},
      {"the nearer of two in front", {{0.5f, 0, 3}, {-0.5f, 0, 1.5f}}, 1},
      {"nearer but outside the cone", {{1.5f, 0, 0.5f}, {0.8f, 0, 2.5f}}, 1},
      {"nearer but behind", {{0, 0, -1}, {0, 0, 3}}, 1},
      {"beyond reach", {{0, 0, 3.6f}}, -1},
      {"just inside the cone's edge", {{std::sin(0.95f), 0, std::cos(0.95f)}}, 0},
      {"just outside the cone's edge", {{std::sin(0.97f), 0, std::cos(0.97f)}}, -1},
      {"a step up or down does not count", {{0, 1.5f, 2}, {0, -1.5f, 2.5f}}, 0},
      {"a storey up is out of reach", {{0, 2.5f, 1}}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(pickAimTarget(hero, forward, c.enemies), c.expected) << c.name;
}

// The cone is searched first and wins outright: an enemy 3 ahead beats one only 1 behind. Only
// when it is empty does the close reach of 2.2 count on every side, so 1.5 behind is picked and
// 2.5 behind is not.
TEST(AimAssistTest, WithTheConeEmptyTheNearestInCloseReachOnAnySide) {
  const Vector3 hero{0, 0, 0}, forward{0, 0, 1};
  const AimCone cone{3.5f, 55, 2, 2.2f};
  struct Case {
    const char* name;
    std::vector<Vector3> enemies;
    int expected;
  };
  const Case cases[] = {
      {"one in front wins over a nearer one behind", {{0, 0, -1}, {0, 0, 3}}, 1},
      {"behind, in close reach", {{0, 0, -1.5f}}, 0},
      {"the nearer of two beside", {{2, 0, 0}, {-1.2f, 0, 0}}, 1},
      {"behind, beyond close reach", {{0, 0, -2.5f}}, -1},
      {"beside, a storey up", {{1, 2.5f, 0}}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(pickAimTarget(hero, forward, c.enemies, cone), c.expected) << c.name;
}

// The asset root and the animator directory are set before anything is spawned, because prefabs
// are named by file alone. The floor goes into the fixture's own world; a test that makes another
// world must lay one there too.
class ShippedHeroPrefabTest : public FreshLaunch {
 protected:
  ShippedHeroPrefabTest() {
    setAssetsRoot(testsupport::sourceDir() / "assets");
    AnimatorControllerLibrary::instance().setDirectory(assetsRoot() / "animators");
    layFloor(world);
  }

  /// Flat ground wide enough for any fight here.
  static void layFloor(World& w) {
    auto& floor = w.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({100, 1, 100});
  }

  // Gives back null when the prefab cannot be made, so callers check the result before using it.
  // Each component is looked up first, as the hero and the enemy kinds need not carry the same
  // ones.
  GameObject* spawn(const char* prefab, Vector3 at) {
    GameObject* go = instantiate(PrefabRef{prefab}, at, Quaternion::identity());
    // Enemies stand where they are put: no mesh to walk on here.
    if (go) {
      if (auto* c = go->getComponent<StickmanController>()) c->setEnabled(false);
      if (auto* c = go->getComponent<EnemyController>()) c->setEnabled(false);
      if (auto* a = go->getComponent<NavMeshAgent>()) a->setEnabled(false);
    }
    return go;
  }

  World world;
};

// Angle in degrees on the ground plane, without a sign, so left and right read alike. An enemy at
// 0.52 radians from a hero facing +z reads about 29.8. The clamp keeps a dot product rounded just
// past 1 from making acos return NaN.
float yawTo(const GameObject& from, const GameObject& to) {
  Vector3 d = to.transform().position() - from.transform().position();
  d.y = 0;
  Vector3 f = from.transform().forward();
  f.y = 0;
  return std::acos(std::clamp(Vector3::dot(d.normalized(), f.normalized()), -1.0f, 1.0f)) * 57.29578f;
}

// The right enemy is 2 away at about 30 degrees. The others are nearer, at 1.2 behind and about
// 1.46 away some 74 degrees to the left, so a choice by distance alone would fail. The pass with
// aim off shows that the turn comes from the assist and not from the punch itself.
TEST_F(ShippedHeroPrefabTest, ABlowTurnsTheHeroToTheEnemyInTheConeAndToNoOther) {
  for (const bool assist : {true, false}) {
    SCOPED_TRACE(assist ? "aim on" : "aim off");
    CaseLaunch launch(store);
    World w;
    layFloor(w);
    GameObject* hero = spawn("Hero.json", {0, 0, 0});
    ASSERT_NE(hero, nullptr);
    // In the cone, 30 degrees to the right; nearer ones behind and far to the left.
    GameObject* inCone = spawn("StickmanEnemy.json", {2.0f * std::sin(0.52f), 0, 2.0f * std::cos(0.52f)});
    spawn("MeleeEnemy.json", {0, 0, -1.2f});
    spawn("StickmanEnemyTough.json", {-1.4f, 0, 0.4f});
    ASSERT_NE(inCone, nullptr);
    // A third of a second for the hero to start up and settle before the blow.
    for (int i = 0; i < 20; ++i) w.runFrame(kFrame);
    auto* character = hero->getComponent<ThirdPersonCharacter>();
    character->aimAssist = assist;
    const Vector3 facing = hero->transform().forward();
    character->PunchButtonDown();
    // The button stays down for 0.2 s, and the turn must be complete by then.
    for (int i = 0; i < 12; ++i) w.runFrame(kFrame);
    character->PunchButtonUp();
    if (assist) {
      EXPECT_LT(yawTo(*hero, *inCone), 2.0f);
    } else {
      // A dot above 0.9999 allows less than one degree of turn.
      EXPECT_GT(Vector3::dot(hero->transform().forward(), facing), 0.9999f);
    }
  }
}

// A new player punches the way the hero looks while the enemies hit it from the side and behind:
// the blow turns on the nearest of those in close reach, not on one farther off.
TEST_F(ShippedHeroPrefabTest, WithNobodyInFrontABlowTurnsTheHeroToTheNearestEnemyBesideOrBehind) {
  CaseLaunch launch(store);
  World w;
  layFloor(w);
  // All three enemies stand outside the cone, at about 1.63, 2.01 and 2.97 from the hero, so the
  // one behind is the nearest.
  GameObject* hero = spawn("Hero.json", {0, 0, 0});
  ASSERT_NE(hero, nullptr);
  GameObject* behind = spawn("MeleeEnemy.json", {0.3f, 0, -1.6f});
  spawn("StickmanEnemy.json", {-2.0f, 0, -0.2f});
  spawn("StickmanEnemyTough.json", {2.8f, 0, -1.0f});
  ASSERT_NE(behind, nullptr);
  for (int i = 0; i < 20; ++i) w.runFrame(kFrame);
  auto* character = hero->getComponent<ThirdPersonCharacter>();
  ASSERT_NE(character, nullptr);
  // The enemy behind has to lie within the prefab's close range; if that were tuned below this
  // distance, the turn checked later could not be expected.
  ASSERT_GT(character->aimAssistCloseRange, 1.6f) << "the shipped hero turns on an enemy at its back";
  character->PunchButtonDown();
  for (int i = 0; i < 12; ++i) w.runFrame(kFrame);
  character->PunchButtonUp();
  EXPECT_LT(yawTo(*hero, *behind), 2.0f);
}

// The world holds no camera. Three frames are run so that a warning repeated each frame would be
// counted more than once.
TEST_F(ShippedHeroPrefabTest, WithoutAMainCameraTheHeroWarnsOnceAndNamesItself) {
  GameObject* hero = spawn("Hero.json", {0, 0, 0});
  ASSERT_NE(hero, nullptr);
  for (int i = 0; i < 3; ++i) world.runFrame(kFrame);
  const char* warning =
      "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
      "camera-relative controls.";
  int seen = 0;
  for (const LogEntry& e : log.entries()) {
    // Other log lines are passed over; only an exact match of the whole text counts.
    if (e.text != warning) continue;
    ++seen;
    EXPECT_EQ(e.level, LogLevel::Warning);
    EXPECT_EQ(e.context, hero->name());
  }
  EXPECT_EQ(seen, 1);
}

}  // namespace
