// The melee enemy's hit reactions: what each contact costs, when it dies, what it drops, and
// when it goes.
#include "engine/core/Objects.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Graphic.h"
#include "tests/enemies/EnemyFixture.h"

using namespace engine;
using namespace enemytest;

namespace {

class DetectCollisionTest : public EnemyFixture {
 protected:
  // The hero stands about 113 m away, far beyond the default look radius of 10, so no pursuit or
  // punch mixes with the hit reactions.
  DetectCollisionTest() { hero->transform().setPosition({80, 0, 80}); }

  /// A melee enemy as the prefab makes it: body, capsule, bar, pickup and drop point.
  Melee fitted(float points) {
    // melee() returns an enemy that is already awake, so everything added here arrives after
    // waking but before its first frame.
    Melee m = melee({0, 0, 0}, points);
    m.body->addComponent<RigidBody>().setUseGravity(false);
    m.body->addComponent<CapsuleCollider>();
    auto& barObject = world.createObject("HealthBar");
    m.health->HealthReduse = &barObject.addComponent<Image>();
    auto& drop = world.createObject("DropPoint");
    drop.transform().setPosition({1, 0.5f, 2});
    m.health->EnemiPosition = &drop;
    m.health->PlayerHelthBox = PrefabRef{"FirstAid.json"};
    frames(1);
    return m;
  }
  void touch(Melee& m, GameObject& other, int times = 1) {
    // Contacts are reported directly, without physics, so several of them land between the same
    // two frames.
    for (int i = 0; i < times; ++i) m.health->onContact(other);
  }
  // The delayed call is looked up by this exact spelling. It is pending from the lethal contact
  // until the death step runs.
  bool dying(const Melee& m) const { return m.health->IsInvoking("destory"); }
  float bar(const Melee& m) const { return m.health->HealthReduse.get()->fillAmount; }

  // The sword and the tornado carry no tag, so only their names can set off a reaction, while the
  // car and the lamp are tagged as well.
  GameObject& sword = toucher("sword");
  GameObject& tornado = toucher("Tornado");
  GameObject& car = toucher("Car", "CarKiller");
  GameObject& lamp = toucher("Lamp", "Props");
};

struct KillCase {
  const char* what;
  float points;
  int contacts;
  float left;
  bool killed;
};

TEST_F(DetectCollisionTest, EachContactCostsItsShareAndTheLastOneKills) {
  // A sword costs 1, a car 5 and a tornado 25. The limit for dying differs by kind: 6 - 5 leaves 1
  // and a car kills there, but 2 - 1 also leaves 1 and the sword does not. Health is not held at
  // zero, so 10 - 25 gives -15.
  const KillCase cases[] = {
      {"nine swords", 10, 9, 1, false},
      {"ten swords", 10, 10, 0, true},
      {"one car", 10, 1, 5, false},
      {"two cars", 10, 2, 0, true},
      {"one tornado", 10, 1, -15, true},
      {"a car leaving exactly 1", 6, 1, 1, true},
      {"a sword leaving exactly 1", 2, 1, 1, false},
      {"a tornado at 25.5", 25.5f, 1, 0.5f, true},
  };
  // Matched to `cases` by position, so a new case needs its toucher at the same index.
  GameObject* toucherOf[] = {&sword, &sword, &car, &car, &tornado, &car, &sword, &tornado};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.what);
    Melee m = fitted(c.points);
    touch(m, *toucherOf[i], c.contacts);
    EXPECT_FLOAT_EQ(m.health->healthPoints, c.left);
    // The bar shows health as a share of 10 whatever the enemy started with: 5 left fills half,
    // and -15 is held at 0.
    EXPECT_NEAR(bar(m), std::clamp(c.left / 10, 0.0f, 1.0f), 1e-6);
    EXPECT_EQ(dying(m), c.killed);
    seconds(3.1);
    EXPECT_EQ(Object::alive(m.handle), !c.killed);
    // A killed enemy has already been removed and its body pointer no longer holds, which is why
    // the check above uses the handle and only survivors are destroyed here.
    if (!c.killed) world.destroy(*m.body);
    frames(1);
  }
}

TEST_F(DetectCollisionTest, EachKindLogsItsLine) {
  Melee m = fitted(100);
  touch(m, sword);
  touch(m, tornado);
  touch(m, car);
  std::vector<std::string> said;
  for (auto& e : log.entries())
    if (e.text.rfind("NavMesh: ", 0) != 0) said.push_back(e.text);  // a bake of the floor says so too
  EXPECT_EQ(said, (std::vector<std::string>{"Hit", "Tornado Hitting ", "carHitting"}));
}

TEST_F(DetectCollisionTest, AnyContactAtHalfAPointStartsTheDeath) {
  Melee m = fitted(0.5f);
  // The lamp itself costs nothing; the contact only makes the enemy notice that its health is
  // already low enough to die.
  touch(m, lamp);
  EXPECT_TRUE(dying(m));
  frames(1);
  EXPECT_EQ(m.body->getComponent<CapsuleCollider>(), nullptr) << "it can no longer be touched";
  // The body stays non-kinematic here, unlike after a car kill, where it turns kinematic and the
  // capsule stays.
  EXPECT_FALSE(m.body->getComponent<RigidBody>()->isKinematic());
}

TEST_F(DetectCollisionTest, ACarKillMakesTheBodyKinematicAndKeepsTheCapsule) {
  Melee m = fitted(5);
  touch(m, car);
  frames(1);
  EXPECT_TRUE(m.body->getComponent<RigidBody>()->isKinematic());
  EXPECT_NE(m.body->getComponent<CapsuleCollider>(), nullptr);
}

TEST_F(DetectCollisionTest, HitPlaysBeforeDieAndTheEnemyGoesThreeSecondsAfter) {
  Melee m = fitted(1);
  touch(m, sword);
  // The death step has not run yet at 0.3 s but has by 1.1 s, so the hit animation is seen first.
  seconds(0.3);
  EXPECT_EQ(m.animator->getCurrentAnimatorStateInfo(0).name, "Hit");
  EXPECT_FALSE(log.has("enemy Dead"));
  seconds(0.8);
  EXPECT_EQ(m.animator->getCurrentAnimatorStateInfo(0).name, "Die");
  EXPECT_TRUE(m.animator->getBool("dead"));
  EXPECT_FALSE(m.controller->anim.get()->getBool("punch"));
  EXPECT_EQ(log.count("enemy Dead"), 1);
  seconds(1.8);
  // 2.9 s have passed since the contact; the next 0.2 s cross the 3 s mark. Removal counts from
  // the contact, not from the death step.
  EXPECT_TRUE(Object::alive(m.handle));
  seconds(0.2);
  EXPECT_FALSE(Object::alive(m.handle));
}

TEST_F(DetectCollisionTest, EachDeathStepDropsAPickupAtTheDropPoint) {
  Melee m = fitted(1);
  touch(m, sword);
  seconds(0.5);
  touch(m, sword);  // a second lethal contact schedules a second death step
  seconds(0.7);
  auto pickups = GameObject::findGameObjectsWithTag("medikit");
  // 1.2 s after the first contact but only 0.7 s after the second, so just one death step has run.
  ASSERT_EQ(pickups.size(), 1u);
  EXPECT_NEAR(Vector3::distance(pickups[0]->transform().position(), {1, 0.5f, 2}), 0, 1e-5f);
  seconds(0.5);
  EXPECT_EQ(GameObject::findGameObjectsWithTag("medikit").size(), 2u);
  EXPECT_EQ(log.count("enemy Dead"), 2);
  // The second sword is still charged, 1 - 1 - 1 = -1, although the enemy was already dying.
  EXPECT_LT(m.health->healthPoints, 0);
  EXPECT_FLOAT_EQ(bar(m), 0) << "the bar stays empty";
}

TEST_F(DetectCollisionTest, TornadoCarriesTheEnemyOnItsSpinningPart) {
  // The trailing space belongs to the name; the object has no tag or component to be picked out
  // by.
  auto& spinner = world.createObject("Rotate ");
  Melee m = fitted(100);
  touch(m, tornado);
  ASSERT_NE(m.body->transform().parent(), nullptr);
  EXPECT_EQ(m.body->transform().parent(), &spinner.transform());
}

TEST_F(DetectCollisionTest, WithoutASpinningPartTheTornadoStillHurts) {
  Melee m = fitted(100);
  touch(m, tornado);
  EXPECT_EQ(m.body->transform().parent(), nullptr);
  EXPECT_FLOAT_EQ(m.health->healthPoints, 75);
}

TEST_F(DetectCollisionTest, TheSwordGoesByNameNotByTag) {
  Melee m = fitted(10);
  // The controller does the opposite and goes by the tag, so an object may count as a sword for
  // one of the two and not for the other.
  touch(m, toucher("Fist", "sword"));
  EXPECT_FLOAT_EQ(m.health->healthPoints, 10);
}

}  // namespace
