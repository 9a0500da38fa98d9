// The fight as the shipped level scene wires it: the hero prefab's blows, tornado and aim against
// the enemy prefabs of the first layout, the traffic against what stops it, and the arrangement
// rules the prefabs must keep for those to hold.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/combat/HitReaction.h"
#include "game/enemies/DetectCollision.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/StickmanController.h"
#include "game/enemies/StickmanDie.h"
#include "game/player/PlayerHealht.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/session/Session.h"
#include "sdk/vehicles/WaypointFollower.h"
#include "sdk/vehicles/WaypointRoute.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"
#include "tests/scenarios/TrafficCars.h"

using namespace engine;
using scenario::carOnAStraight;
using namespace leveltest;

namespace {

Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }

float yawBetween(Vector3 a, Vector3 b) {
  a = flat(a).normalized();
  b = flat(b).normalized();
  return std::acos(std::clamp(Vector3::dot(a, b), -1.0f, 1.0f)) * 57.29578f;
}

Vector3 yawed(Vector3 forward, float degrees) { return Quaternion::euler(0, degrees, 0) * flat(forward).normalized(); }

enum class Kind { Stickman, Melee };

class ShippedFightTest : public FreshLaunch {
 protected:
  ShippedFightTest() {
    // Named controls outlive a launch: no axis held over from an earlier test steers this hero.
    InputState::reset();
    storeValue("Mode", 0);
    level = std::make_unique<SceneLevel>(world);
  }

  void start() {
    ASSERT_TRUE(level->errors.empty());
    world.runFrame(kFrame);
    level->click("ObjectiveCross");
    hero = level->heroes.at(0);
    character = hero->getComponent<ThirdPersonCharacter>();
    ASSERT_NE(character, nullptr);
    runSeconds(world, 0.5);
  }

  // An enemy of the layout in play, held still where the test puts it: its own walking and its
  // agent switched off, so that only blows move it.
  GameObject* standingEnemy(Kind kind) {
    for (GameObject* go : world.findGameObjectsWithTag("Target")) {
      if (!go->activeInHierarchy()) continue;
      if (kind == Kind::Melee ? !go->getComponent<DetectCollision>() : !go->getComponent<StickmanDie>()) continue;
      if (auto* walk = go->getComponent<StickmanController>()) walk->setEnabled(false);
      if (auto* run = go->getComponent<EnemyController>()) run->setEnabled(false);
      if (auto* agent = go->getComponent<NavMeshAgent>()) agent->setEnabled(false);
      return go;
    }
    return nullptr;
  }

  // Puts the enemy `distance` metres from the hero, `degrees` off the hero's forward, facing it.
  void placeBeforeHero(GameObject& enemy, float distance, float degrees = 0) {
    const Vector3 at = flat(hero->transform().position()) + yawed(hero->transform().forward(), degrees) * distance;
    enemy.transform().setPosition({at.x, hero->transform().position().y, at.z});
  }

  void tapPunch() {
    character->PunchButtonDown();
    runSeconds(world, 0.15);
    character->PunchButtonUp();
    runSeconds(world, 0.15);
  }

  World world;
  std::unique_ptr<SceneLevel> level;
  GameObject* hero = nullptr;
  ThirdPersonCharacter* character = nullptr;
};

// --- Moving ---------------------------------------------------------------------------------------

// The stick moves the hero along the camera's heading on the ground, whatever the camera's roll.
TEST_F(ShippedFightTest, TheStickFollowsTheCamerasHeadingUnderARolledCamera) {
  start();
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // Looking east and down, rolled by 30 degrees.
  cam->transform().setRotation(Quaternion::euler(20, 90, 30));
  // The follow camera keeps its offset; its rotation is the scene's, so it stays as set.
  auto& input = world.service<InputSystem>();
  const Vector3 from = hero->transform().position();
  input.setScript({{0, ScriptedInput::Action::Axis, "Vertical", KeyCode::None, 1}});
  runSeconds(world, 2);
  input.setScript({{0, ScriptedInput::Action::Axis, "Vertical", KeyCode::None, 0}});
  runSeconds(world, 0.3);
  const Vector3 moved = flat(hero->transform().position() - from);
  EXPECT_GT(moved.magnitude(), 3.0f);
  EXPECT_LT(yawBetween(moved, {1, 0, 0}), 12.0f) << "east, the camera's heading on the ground";
}

// A swing started in the air replaces the fall and any run with the rope's straight climb.
TEST_F(ShippedFightTest, ARopeSwingStartedInTheAirClimbsStraightUp) {
  start();
  auto* body = hero->getComponent<RigidBody>();
  body->setVelocity({4, 6, 0});
  runSeconds(world, 0.1);
  ASSERT_GT(hero->transform().position().y, 0.2f) << "airborne";
  const Vector3 from = hero->transform().position();
  character->Rope();
  runSeconds(world, 0.02);
  EXPECT_NEAR(body->velocity().x, 0, 0.3f);
  EXPECT_NEAR(body->velocity().z, 0, 0.3f);
  EXPECT_GT(body->velocity().y, character->m_Speed * 0.8f);
  runSeconds(world, 0.5);
  EXPECT_GT(hero->transform().position().y, from.y + 1.5f) << "at the rope's speed against double gravity";
  EXPECT_LT(flat(hero->transform().position() - from).magnitude(), 0.5f);
}

// --- The tornado --------------------------------------------------------------------------------

TEST_F(ShippedFightTest, TheTornadoSpinsWhereItRoseAndRacesAlongTheHeadingItWasSentOn) {
  start();
  GameObject* tornado = character->Tornado_Object.get();
  ASSERT_NE(tornado, nullptr);
  const Vector3 rise = character->target.get()->transform().position();
  character->TornadoON();
  runSeconds(world, 1);
  // The hero turns and steps aside while the tornado spins.
  hero->transform().setRotation(Quaternion::euler(0, 90, 0) * hero->transform().rotation());
  hero->transform().setPosition(hero->transform().position() + Vector3{2, 0, 0});
  runSeconds(world, 1.9);
  EXPECT_LT(flat(tornado->transform().position() - rise).magnitude(), 0.3f) << "spins in place";
  const Vector3 sentAlong = flat(hero->transform().forward());
  runSeconds(world, 0.3);
  // The hero turns again during the race: the tornado keeps the heading it was sent on.
  hero->transform().setRotation(Quaternion::euler(0, -120, 0) * hero->transform().rotation());
  runSeconds(world, 2);
  const Vector3 travelled = flat(tornado->transform().position() - rise);
  EXPECT_GT(travelled.magnitude(), 15.0f);
  EXPECT_LT(yawBetween(travelled, sentAlong), 5.0f);
}

TEST_F(ShippedFightTest, APressAfterAFinishedRunSpinsInPlaceAgain) {
  start();
  GameObject* tornado = character->Tornado_Object.get();
  ASSERT_NE(tornado, nullptr);
  character->TornadoON();
  runSeconds(world, 9.5);
  EXPECT_FALSE(tornado->activeSelf());
  const Vector3 rise = character->target.get()->transform().position();
  character->TornadoON();
  runSeconds(world, 1.5);
  EXPECT_TRUE(tornado->activeSelf());
  EXPECT_LT(flat(tornado->transform().position() - rise).magnitude(), 0.3f);
}

// --- Blows ----------------------------------------------------------------------------------------

// A blow thrown at an enemy standing where it stops to fight, a little off the hero's heading,
// lands: the aim turns the hero to it, its health drops and it shows the hit.
TEST_F(ShippedFightTest, ABlowAtAnEnemyWhereItStopsToFightLands) {
  start();
  struct Case {
    Kind kind;
    const char* name;
  };
  for (const Case c : {Case{Kind::Stickman, "stickman"}, Case{Kind::Melee, "melee enemy"}}) {
    SCOPED_TRACE(c.name);
    GameObject* enemy = standingEnemy(c.kind);
    ASSERT_NE(enemy, nullptr);
    const auto* health = enemy->getComponent<Health>();
    ASSERT_NE(health, nullptr);
    // Where each kind stands to fight: the stickman at its attack distance, the melee enemy at
    // its agent's stopping distance.
    const float stands = c.kind == Kind::Stickman ? enemy->getComponent<StickmanController>()->attack_Distance
                                                  : enemy->getComponent<NavMeshAgent>()->stoppingDistance;
    placeBeforeHero(*enemy, stands, 35);
    const float before = health->healthFraction();
    tapPunch();
    EXPECT_LT(health->healthFraction(), before);
    EXPECT_LT(yawBetween(hero->transform().forward(), enemy->transform().position() - hero->transform().position()),
              8.0f);
    const auto* reaction = enemy->getComponent<HitReaction>();
    ASSERT_NE(reaction, nullptr);
    EXPECT_EQ(reaction->reactions(), 1);
    enemy->transform().setPosition(hero->transform().position() + Vector3{0, -80, 0});
    runSeconds(world, 0.5);
  }
}

TEST_F(ShippedFightTest, HoldingPunchThrowsABlowEveryCycleOfThePunch) {
  start();
  GameObject* enemy = standingEnemy(Kind::Melee);
  ASSERT_NE(enemy, nullptr);
  auto* health = enemy->getComponent<DetectCollision>();
  placeBeforeHero(*enemy, 1.4f);
  character->PunchButtonDown();
  runSeconds(world, 2.1);  // blows at 0, 0.5, 1.0, 1.5 and 2.0 s
  character->PunchButtonUp();
  EXPECT_FLOAT_EQ(health->healthPoints, 5);
  EXPECT_EQ(log.count("Hit"), 5);
}

TEST_F(ShippedFightTest, TheAimTurnIsOffWithItsSetting) {
  start();
  GameObject* enemy = standingEnemy(Kind::Stickman);
  ASSERT_NE(enemy, nullptr);
  character->aimAssist = false;
  const Vector3 facing = hero->transform().forward();
  placeBeforeHero(*enemy, 1.5f, 35);
  tapPunch();
  EXPECT_LT(yawBetween(hero->transform().forward(), facing), 1.0f);
}

// Walking into an enemy costs a point, and the screen says so the way a blow does.
TEST_F(ShippedFightTest, TouchingAnEnemyFlashesTheBloodOverlayWithThePointItCosts) {
  start();
  GameObject* enemy = standingEnemy(Kind::Stickman);
  ASSERT_NE(enemy, nullptr);
  ASSERT_NE(level->blood, nullptr);
  const float before = level->health->playerHealth;
  placeBeforeHero(*enemy, 0.5f);
  runSeconds(world, 0.1);
  EXPECT_EQ(log.count("Target Hit"), 1);
  EXPECT_FLOAT_EQ(level->health->playerHealth, before - 1);
  EXPECT_TRUE(level->blood->activeSelf());
  runSeconds(world, 0.7);
  EXPECT_FALSE(level->blood->activeSelf());
}

// A hero who lands on an enemy's head does not stand there out of reach of its own blows: it
// slides off to the ground beside it.
TEST_F(ShippedFightTest, AHeroLandingOnAnEnemysHeadSlidesOffIt) {
  start();
  for (const Kind kind : {Kind::Melee, Kind::Stickman}) {
    SCOPED_TRACE(kind == Kind::Melee ? "melee enemy" : "stickman");
    GameObject* enemy = standingEnemy(kind);
    ASSERT_NE(enemy, nullptr);
    const Vector3 ground = hero->transform().position();
    enemy->transform().setPosition(ground);
    hero->transform().setPosition(ground + Vector3{0.03f, 2.0f, 0});
    runSeconds(world, 1.5);
    const Vector3 at = hero->transform().position();
    EXPECT_LT(at.y - ground.y, 0.3f) << "the hero still stands on the enemy";
    EXPECT_GT(std::hypot(at.x - ground.x, at.z - ground.z), 0.5f);
    enemy->transform().setPosition(ground + Vector3{0, -80, 0});
    hero->transform().setPosition(ground);
    runSeconds(world, 0.5);
  }
}

// --- Deaths ---------------------------------------------------------------------------------------

// Once the hero has fallen, a held punch throws no blow: the enemies it fought are not beaten
// behind the "Wasted" panel.
TEST_F(ShippedFightTest, AFallenHeroThrowsNoMoreBlows) {
  start();
  GameObject* enemy = standingEnemy(Kind::Melee);
  ASSERT_NE(enemy, nullptr);
  auto* health = enemy->getComponent<DetectCollision>();
  placeBeforeHero(*enemy, 1.4f);
  level->health->playerHealth = 1;
  session().damagePlayer = true;
  runSeconds(world, 0.1);
  ASSERT_TRUE(level->health->dying());
  const float before = health->healthPoints;
  character->PunchButtonDown();
  runSeconds(world, 1.1);
  character->PunchButtonUp();
  EXPECT_FLOAT_EQ(health->healthPoints, before);
}

TEST_F(ShippedFightTest, TheShippedMeleeEnemyDiesOnceHoweverOftenItIsHitAfterwards) {
  start();
  GameObject* enemy = standingEnemy(Kind::Melee);
  ASSERT_NE(enemy, nullptr);
  const size_t kitsBefore = world.countWithTag("medikit");
  for (int blow = 0; blow < 12; ++blow) {
    if (Object::alive(enemy->handle())) placeBeforeHero(*enemy, 1.2f);
    tapPunch();
  }
  runSeconds(world, 4);
  EXPECT_EQ(log.count("enemy Dead"), 1);
  EXPECT_EQ(world.countWithTag("medikit"), kitsBefore + 1);
}

TEST_F(ShippedFightTest, AStickmanAsTheLastTargetCompletesTheLevelTwoSecondsAfterItsLethalBlow) {
  start();
  GameObject* last = standingEnemy(Kind::Stickman);
  ASSERT_NE(last, nullptr);
  const std::vector<GameObject*> others = world.findGameObjectsWithTag("Target");
  for (GameObject* go : others)
    if (go != last && go->activeInHierarchy()) destroy(go);
  runSeconds(world, 0.1);
  auto* health = last->getComponent<StickmanDie>();
  int blows = 0;
  while (health->health > 0 && blows < 10) {
    placeBeforeHero(*last, 1.3f);
    tapPunch();
    ++blows;
  }
  ASSERT_EQ(blows, 5) << "five blows of 20 end a stickman of 100";
  // The lethal blow landed within the last 0.3 s; the stickman goes 2 s after it.
  const ObjectHandle lastHandle = last->handle();  // last itself is gone once destroyed
  runSeconds(world, 1.4);
  EXPECT_FALSE(session().completeTimer);
  EXPECT_TRUE(Object::alive(lastHandle));
  runSeconds(world, 0.6);
  EXPECT_FALSE(Object::alive(lastHandle));
  EXPECT_TRUE(session().completeTimer);
}

// --- Traffic ----------------------------------------------------------------------------------------

TEST_F(ShippedFightTest, TrafficDrivesOnWhenWhatStoppedItIsGoneWhicheverWayItWent) {
  start();
  enum class Gone { StickmanDies, MeleeEnemyDies, HeroLeavesTheStreet };
  struct Case {
    Gone how;
    const char* name;
    double wait;  // seconds from the blow to the blocker's going, and a little more
  };
  for (const Case c : {Case{Gone::StickmanDies, "a stickman dies in the lane", 2.5},
                       Case{Gone::MeleeEnemyDies, "a melee enemy dies in the lane", 3.5},
                       Case{Gone::HeroLeavesTheStreet, "the hero gets into a car", 0.5}}) {
    SCOPED_TRACE(c.name);
    GameObject* blocker = c.how == Gone::HeroLeavesTheStreet
                              ? hero
                              : standingEnemy(c.how == Gone::StickmanDies ? Kind::Stickman : Kind::Melee);
    ASSERT_NE(blocker, nullptr);
    WaypointFollower* car = carOnAStraight(world);
    ASSERT_NE(car, nullptr);
    const Vector3 forward = flat(car->transform().forward()).normalized();
    const Vector3 start = car->transform().position();
    if (blocker == hero) hero->getComponent<RigidBody>()->setIsKinematic(true);
    blocker->transform().setPosition(start + forward * 9);
    runSeconds(world, 2);
    ASSERT_TRUE(car->isPaused());
    if (c.how == Gone::StickmanDies) blocker->getComponent<StickmanDie>()->Die();
    if (c.how == Gone::MeleeEnemyDies) {
      auto* health = blocker->getComponent<DetectCollision>();
      health->healthPoints = 1;
      GameObject& fist = world.createObject("sword");
      fist.setTag("sword");
      health->onContact(fist);
      destroy(&fist);
    }
    if (c.how == Gone::HeroLeavesTheStreet) hero->setActive(false);
    runSeconds(world, c.wait);
    EXPECT_FALSE(car->isPaused());
    const Vector3 stoppedAt = car->transform().position();
    runSeconds(world, 1);
    EXPECT_GT(flat(car->transform().position() - stoppedAt).magnitude(), 2.0f);
    if (blocker == hero) {
      hero->transform().setPosition(start + Vector3{0, -60, 0});
      hero->setActive(true);
      runSeconds(world, 0.2);
    }
  }
}

// --- Arrangement ------------------------------------------------------------------------------------

bool underAMovingBody(const GameObject& go) {
  for (const Transform* t = go.transform().parent(); t; t = t->parent())
    if (t->gameObject().getComponent<RigidBody>()) return true;
  return false;
}

// The rules the prefabs broke before: a tornado that must spin in place and race on its own
// heading stands under no moving body once play starts, and an enemy that "can no longer be
// touched" once dying has every collider that touches for it on the object whose colliders it
// removes.
TEST_F(ShippedFightTest, TheLevelKeepsTheArrangementTheFightRulesNeed) {
  start();
  int heroes = 0;
  for (ThirdPersonCharacter* c : world.findObjectsOfType<ThirdPersonCharacter>(true)) {
    if (!c->gameObject().activeInHierarchy()) continue;
    ++heroes;
    const RigidBody* body = c->Tornado_rigidbody.get();
    ASSERT_NE(body, nullptr) << c->gameObject().name();
    EXPECT_FALSE(underAMovingBody(body->gameObject())) << c->gameObject().name();
  }
  EXPECT_GE(heroes, 1);
  int melee = 0;
  for (DetectCollision* d : world.findObjectsOfType<DetectCollision>(true)) {
    ++melee;
    for (Collider* collider : d->gameObject().getComponentsInChildren<Collider>(true))
      EXPECT_EQ(&collider->gameObject(), &d->gameObject())
          << d->gameObject().name() << ": " << collider->gameObject().name();
  }
  EXPECT_GT(melee, 10);
}

}  // namespace
