/*
 * Steps small worlds through trigger contacts and compares the callbacks that objects heard with
 * an expected list. A probe on an object writes down the callbacks it gets in order, so a missing,
 * repeated or misplaced event fails the comparison. The fixture runs one fixed step per frame,
 * which lets positions and contact times be worked out from the step count. Tests that loop over
 * cases build a separate world for each, so contacts and probes from one case cannot reach the
 * next. Events are told per pair of objects, while triggerContactCount() counts pairs of
 * colliders.
 */
#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

// Velocity is given once before the crossing starts; the other two write a new position before
// every step.
enum class Move { Velocity, MovePosition, Transform };

// One row of the pair table. Velocity and MovePosition need moverHasBody, because crossTarget uses
// the body pointer for them without a check. The kinematic flags are read only when the matching
// HasBody flag is set.
struct PairCase {
  const char* name;
  bool moverHasBody, moverKinematic, moverTrigger;
  Move how;
  bool targetHasBody, targetKinematic, targetTrigger;
  bool expectEvents;
};

// The mover crosses a unit box at the origin along x at 5 m/s, from x = -3 to x = 3.
void crossTarget(TestWorld& t, const PairCase& c, Events& moverEvents, Events& targetEvents) {
  auto& target = t.object("target");
  t.box(target, Vector3::one(), c.targetTrigger);
  if (c.targetHasBody) t.floatingBody(target, c.targetKinematic);
  auto& targetProbe = t.probe(target);
  auto& mover = t.object("mover", {-3, 0, 0});
  t.sphere(mover, 0.25f, c.moverTrigger);
  // Null for a mover without a body, which leaves Transform as the one way to move it.
  RigidBody* rb = c.moverHasBody ? &t.floatingBody(mover, c.moverKinematic) : nullptr;
  auto& moverProbe = t.probe(mover);
  // At 5 m/s a 0.02 s step covers 0.1 m, so this mover keeps pace with the positions the loop
  // writes for the other two.
  if (c.how == Move::Velocity) rb->setVelocity({5, 0, 0});
  // Sixty steps of 0.1 m lead from -3 to 3. The sphere (0.25) meets the box (half size 0.5) only
  // while x is within 0.75 of the origin, so both the enter and the exit fall well inside the
  // loop.
  for (int i = 1; i <= 60; ++i) {
    Vector3 next{-3 + 0.1f * static_cast<float>(i), 0, 0};
    if (c.how == Move::MovePosition) rb->movePosition(next);
    if (c.how == Move::Transform) mover.transform().setPosition(next);
    t.steps(1);
  }
  moverEvents = moverProbe.events;
  targetEvents = targetProbe.events;
}

TEST(TriggerPairTest, EnterAndExitForMovingKinematicAndStaticPairs) {
  // Events need a trigger on at least one side and a body on at least one side. The last two rows
  // each lack one of these: first no body, then no trigger.
  const PairCase cases[] = {
      {"dynamic solid through static trigger", true, false, false, Move::Velocity, false, false, true, true},
      {"dynamic trigger through static solid", true, false, true, Move::Velocity, false, false, false, true},
      {"kinematic swept through static trigger", true, true, false, Move::MovePosition, false, false, true, true},
      {"kinematic teleported through static trigger", true, true, false, Move::Transform, false, false, true, true},
      {"kinematic trigger through kinematic solid", true, true, true, Move::MovePosition, true, true, false, true},
      {"dynamic solid through dynamic trigger", true, false, false, Move::Velocity, true, false, true, true},
      {"trigger through trigger", true, true, true, Move::MovePosition, false, false, true, true},
      {"static collider moved through static trigger", false, false, false, Move::Transform, false, false, true, false},
      {"kinematic solid through static solid", true, true, false, Move::MovePosition, false, false, false, false},
  };
  for (const auto& c : cases) {
    TestWorld t;
    Events moverEvents, targetEvents;
    crossTarget(t, c, moverEvents, targetEvents);
    // Each side hears the other's name, and either both sides hear the crossing or neither does.
    Events expectMover = c.expectEvents ? Events{"enter target", "exit target"} : Events{};
    Events expectTarget = c.expectEvents ? Events{"enter mover", "exit mover"} : Events{};
    EXPECT_EQ(moverEvents, expectMover) << c.name;
    EXPECT_EQ(targetEvents, expectTarget) << c.name;
  }
}

// The hero has the body but no collider, and the sword has the trigger but no body of its own.
// Contacts of the child's collider are told to both of them, while the enemy hears the sword, the
// object that carries the collider.
TEST_F(PhysicsTest, TheBodyObjectAboveAChildTriggerHearsItsContactsToo) {
  auto& hero = object("hero", {-3, 0, 0});
  auto& heroBody = floatingBody(hero, true);
  auto& heroProbe = probe(hero);
  auto& sword = object("sword");
  sword.transform().setParent(&hero.transform(), false);
  sword.transform().setLocalPosition({0.5f, 0, 0});
  box(sword, {0.5f, 0.5f, 0.5f}, true);
  auto& swordProbe = probe(sword);
  auto& enemy = object("enemy");
  box(enemy);
  auto& enemyProbe = probe(enemy);
  // The sword rides 0.5 m ahead and touches the enemy within 0.25 + 0.5 = 0.75 m of it, so the
  // contact lasts while the hero is between about x = -1.25 and x = 0.25.
  for (int i = 1; i <= 60; ++i) {
    heroBody.movePosition({-3 + 0.1f * i, 0, 0});
    steps(1);
  }
  EXPECT_EQ(swordProbe.events, (Events{"enter enemy", "exit enemy"}));
  EXPECT_EQ(heroProbe.events, (Events{"enter enemy", "exit enemy"}));
  EXPECT_EQ(enemyProbe.events, (Events{"enter sword", "exit sword"}));
}

TEST_F(PhysicsTest, SeveralCollidersOfOneObjectCountOncePerPair) {
  auto& zone = object("zone");
  box(zone, {4, 4, 4}, true);
  auto& zoneProbe = probe(zone);
  auto& car = object("car");
  floatingBody(car, true);
  auto& front = box(car, {0.5f, 0.5f, 0.5f});
  front.setCenter({0.5f, 0, 0});
  auto& back = box(car, {0.5f, 0.5f, 0.5f});
  back.setCenter({-0.5f, 0, 0});
  steps(2);
  EXPECT_EQ(zoneProbe.events, (Events{"enter car"}));
  // Two collider pairs, zone with front and zone with back, stand behind the single enter above.
  EXPECT_EQ(physics().triggerContactCount(), 2u);

  back.setEnabled(false);  // one collider gone, the object still inside: nothing to tell
  steps(2);
  EXPECT_EQ(zoneProbe.events, (Events{"enter car"}));
  // The second pair comes back, but the car never stopped touching the zone through its front box,
  // so no second enter is due.
  back.setEnabled(true);
  steps(2);
  EXPECT_EQ(zoneProbe.events, (Events{"enter car"}));

  // Both pairs end in the same move, and the zone must still hear a single exit.
  car.transform().setPosition({20, 0, 0});
  steps(2);
  EXPECT_EQ(zoneProbe.events, (Events{"enter car", "exit car"}));
  EXPECT_EQ(physics().triggerContactCount(), 0u);
}

TEST_F(PhysicsTest, LeavingTheSimulationInsideATriggerSendsNoExitAndComingBackEntersAgain) {
  struct Case {
    const char* name;
    bool switchOffVisitor;  // else the zone itself goes
  };
  for (const Case& c : {Case{"visitor switched off", true}, Case{"zone switched off", false}}) {
    TestWorld t;
    auto& zone = t.object("zone");
    t.box(zone, {2, 2, 2}, true);
    auto& zoneProbe = t.probe(zone);
    auto& visitor = t.object("visitor");
    t.floatingBody(visitor, true);
    t.box(visitor);
    auto& visitorProbe = t.probe(visitor);
    t.steps(2);
    // Whichever side goes, neither probe may hear an exit: not the one switched off, nor the one
    // that stays.
    GameObject& leaving = c.switchOffVisitor ? visitor : zone;
    leaving.setActive(false);
    t.steps(3);
    EXPECT_EQ(zoneProbe.events, (Events{"enter visitor"})) << c.name;
    EXPECT_EQ(visitorProbe.events, (Events{"enter zone"})) << c.name;
    // Nothing has moved, so the second enter shows that the old contact was forgotten when the
    // object left.
    leaving.setActive(true);
    t.steps(1);
    EXPECT_EQ(zoneProbe.events, (Events{"enter visitor", "enter visitor"})) << c.name;
    EXPECT_EQ(visitorProbe.events, (Events{"enter zone", "enter zone"})) << c.name;
  }
}

TEST_F(PhysicsTest, DestroyingAnObjectInsideATriggerSendsNoExit) {
  auto& zone = object("zone");
  box(zone, {2, 2, 2}, true);
  auto& zoneProbe = probe(zone);
  auto& visitor = object("visitor");
  floatingBody(visitor, true);
  box(visitor);
  steps(2);
  world.destroy(visitor);
  steps(3);
  EXPECT_EQ(zoneProbe.events, (Events{"enter visitor"}));
  EXPECT_EQ(physics().triggerContactCount(), 0u);
  // The visitor had the only body; the zone is a bare collider.
  EXPECT_EQ(physics().bodyCount(), 0u);
}

TEST_F(PhysicsTest, CallbacksMayDestroyWhatTheyTouch) {
  struct Case {
    const char* name;
    bool immediate;
  };
  for (const Case& c : {Case{"destroyed at end of frame", false}, Case{"destroyed at once", true}}) {
    TestWorld t;
    auto& hero = t.object("hero");
    t.floatingBody(hero, true);
    t.box(hero);
    auto& heroProbe = t.probe(hero);
    // The probe records the name before it calls this, so the entry is written while the coin
    // still exists.
    heroProbe.onEnter = [&t, &c](Collider& other) {
      if (c.immediate)
        t.world.destroyImmediate(other.gameObject());
      else
        t.world.destroy(other.gameObject());
    };
    // Both coins overlap the hero's box from the start, so one can be destroyed while the other's
    // contact still has to be told. Each coin listens too, which makes the destroyed object a
    // receiver as well.
    for (int i = 0; i < 2; ++i) {
      auto& coin = t.object("coin", {0.2f * static_cast<float>(i), 0, 0});
      t.sphere(coin, 0.3f, true);
      t.probe(coin);
    }
    t.steps(4);
    EXPECT_EQ(heroProbe.events, (Events{"enter coin", "enter coin"})) << c.name;
    // The hero's box is the one collider left.
    EXPECT_EQ(t.physics().colliderCount(), 1u) << c.name;
    EXPECT_EQ(t.physics().triggerContactCount(), 0u) << c.name;
  }
}

TEST_F(PhysicsTest, IgnoredLayersMakeNoTriggerContacts) {
  auto& zone = object("zone");
  zone.setLayer(8);
  box(zone, {2, 2, 2}, true);
  auto& zoneProbe = probe(zone);
  auto& visitor = object("visitor");
  visitor.setLayer(9);
  floatingBody(visitor, true);
  box(visitor);
  physics().ignoreLayerCollision(8, 9);
  // Set as (8, 9) and asked as (9, 8): the order of the layers does not matter.
  EXPECT_TRUE(physics().getIgnoreLayerCollision(9, 8));
  steps(2);
  EXPECT_TRUE(zoneProbe.events.empty());
  physics().ignoreLayerCollision(8, 9, false);
  steps(1);
  EXPECT_EQ(zoneProbe.events, (Events{"enter visitor"}));
  // Moving the visitor to an ignored layer ends the contact as if it had left.
  physics().ignoreLayerCollision(8, 10);
  // Layer 10 was ignored while nothing was on it, so it is this change of layer that ends the
  // contact.
  visitor.setLayer(10);
  steps(1);
  EXPECT_EQ(zoneProbe.events, (Events{"enter visitor", "exit visitor"}));
}

TEST_F(PhysicsTest, LayerOutOfRangeIsRefusedWithALogLine) {
  LogCapture log;
  physics().ignoreLayerCollision(3, 32);
  EXPECT_TRUE(log.contains("ignoreLayerCollision(3, 32)"));
  // Layers run from 0 to 31. An index clamped to the last layer would have set this pair.
  EXPECT_FALSE(physics().getIgnoreLayerCollision(3, 31));
}

TEST_F(PhysicsTest, DisabledBehavioursHearNothing) {
  auto& zone = object("zone");
  box(zone, {2, 2, 2}, true);
  auto& off = probe(zone);
  off.setEnabled(false);
  // The second probe on the same zone proves that the contact did happen.
  auto& on = probe(zone);
  auto& visitor = object("visitor");
  floatingBody(visitor, true);
  box(visitor);
  steps(1);
  EXPECT_TRUE(off.events.empty());
  EXPECT_EQ(on.events, (Events{"enter visitor"}));
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

// Sphere against sphere is measured centre to centre: a contact exactly while the centres are no
// farther apart than the two radii, whichever of the two is the trigger and whatever carries it.
TEST(TriggerSphereTest, SpheresTouchWhileTheirCentresAreWithinBothRadii) {
  // The mover's sphere is a trigger in every case, so targetTrigger only decides whether the other
  // one is too.
  struct Case {
    const char* name;
    bool targetTrigger, targetOnBody, moverOnBody;
  };
  const Case cases[] = {
      {"trigger on a body past a static sphere", false, false, true},
      {"trigger on a body past a trigger on a frozen body", true, true, true},
      {"static trigger past a trigger on a body", true, true, false},
  };
  for (const auto& c : cases) {
    TestWorld t;
    auto& target = t.object("target");
    t.sphere(target, 0.5f, c.targetTrigger);
    if (c.targetOnBody) t.floatingBody(target).setConstraints(RigidbodyConstraints::FreezeAll);
    auto& mover = t.object("mover", {-2, 0, 0});
    t.sphere(mover, 0.25f, true);
    if (c.moverOnBody) t.floatingBody(mover, true);
    auto& heard = t.probe(mover);
    // Centres 0.76, 0.75 (just touching), 0.74, 0.75 and 0.76 apart, a step each.
    std::vector<int> touching;
    // The radii 0.5 and 0.25 and their sum 0.75 are exact in binary floating point, so the
    // just-touching steps do not hang on rounding.
    for (float x : {-0.76f, -0.75f, -0.74f, -0.75f, -0.76f}) {
      mover.transform().setPosition({x, 0, 0});
      t.steps(1);
      touching.push_back(static_cast<int>(t.physics().triggerContactCount()));
    }
    EXPECT_EQ(touching, (std::vector<int>{0, 1, 1, 1, 0})) << c.name;
    EXPECT_EQ(heard.events, (Events{"enter target", "exit target"})) << c.name;
  }
}

// A body asleep inside a trigger is still inside it: no exit while it sleeps, one when it leaves.
TEST_F(PhysicsTest, ASleepingSphereInsideATriggerSphereStaysInside) {
  // The ground overlaps the zone as well, but neither has a body, so the ball gives the only
  // contact.
  ground();
  auto& zone = object("zone", {0, 0.5f, 0});
  sphere(zone, 1, true);
  auto& heard = probe(zone);
  auto& ball = object("ball", {0, 0.5f, 0});
  sphere(ball, 0.5f);
  auto& rb = ball.addComponent<RigidBody>();
  // The ball starts resting on the floor, its centre one radius above it, and has 200 steps, or 4
  // s, to fall asleep.
  steps(200);
  ASSERT_TRUE(rb.isSleeping());
  EXPECT_EQ(heard.events, (Events{"enter ball"}));
  EXPECT_EQ(physics().triggerContactCount(), 1u);
  // The exit can only come if this also wakes the body. The ball has to get more than 1 + 0.5 =
  // 1.5 m from the zone's centre, and 40 steps at 5 m/s would cover 4 m.
  rb.setVelocity({5, 0, 0});
  steps(40);
  EXPECT_EQ(heard.events, (Events{"enter ball", "exit ball"}));
}

}  // namespace
}  // namespace physicstest
