/*
 * Runs rigid bodies through fixed steps of 0.02 s and compares position, velocity and attachment
 * with values worked out by hand. Forces, velocities and kinematic moves are set on the body, a
 * step advances it, and the result is read back from both the body and its object's transform.
 * Traffic also goes the other way: a transform moved between steps teleports the body. Other tests
 * change colliders, parents, layers or activity while the world is running and check when the
 * change takes hold, at once or with the next step. Tests that loop over cases build a fresh
 * TestWorld for each one, so nothing carries over.
 */
#include <cmath>

#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

TEST_F(PhysicsTest, DynamicBodyFallsAndItsTransformFollows) {
  ground();
  auto& ball = object("ball", {0, 3, 0});
  sphere(ball, 0.5f);
  auto& rb = ball.addComponent<RigidBody>();
  steps(10);
  EXPECT_LT(ball.transform().position().y, 3.0f);
  // Ten steps are 0.2 s, enough for about -1.96 m/s under default gravity.
  EXPECT_LT(rb.velocity().y, -1.0f);
  // Falling 2.5 m takes about 0.7 s; the three seconds here leave time to settle with the centre
  // one radius above the ground.
  steps(150);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(rb.velocity().magnitude(), 0, 0.05f);
  EXPECT_NEAR(rb.position().y, ball.transform().position().y, 1e-5f);
}

TEST_F(PhysicsTest, GravityCanBeTurnedOffPerBodyAndChangedForTheWorld) {
  EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
  auto& floating = object("floating");
  sphere(floating);
  floatingBody(floating);
  auto& falling = object("falling", {5, 0, 0});
  sphere(falling);
  falling.addComponent<RigidBody>();
  // Gravity is turned sideways so that a fall along z can only come from the new value, and y has
  // to stay at 0.
  Physics::setGravity({0, 0, -9.81f});
  steps(50);  // one second
  EXPECT_NEAR(floating.transform().position().z, 0, 1e-5f);
  // Half a second squared times 9.81 is 4.905 m. Updating the velocity before the position in each
  // step gives 9.81 * 0.0004 * 1275 = 5.003 m instead, which the tolerance allows for.
  EXPECT_NEAR(falling.transform().position().z, -0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(falling.transform().position().y, 0, 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresGravityAndFallsOnceSwitchedBack) {
  auto& crate = object("crate", {0, 10, 0});
  box(crate);
  auto& rb = crate.addComponent<RigidBody>();
  rb.setIsKinematic(true);
  steps(25);
  EXPECT_FLOAT_EQ(crate.transform().position().y, 10);
  EXPECT_EQ(rb.velocity(), Vector3::zero());
  rb.addForce({0, 1000, 0}, ForceMode::Impulse);  // ignored while kinematic
  rb.setIsKinematic(false);
  steps(25);  // half a second of free fall
  EXPECT_NEAR(crate.transform().position().y, 10 - 0.5f * 9.81f * 0.25f, 0.1f);
  // An impulse stored up during the kinematic phase would show here as a large upward speed.
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.5f, 0.05f);
  rb.setIsKinematic(true);
  // Read after the switch, while the crate was still falling at almost 5 m/s: that speed must not
  // carry it on.
  float held = crate.transform().position().y;
  steps(10);
  EXPECT_FLOAT_EQ(crate.transform().position().y, held);
}

TEST_F(PhysicsTest, AddForceModesGiveTheVelocityChangeTheyImply) {
  struct Case {
    ForceMode mode;
    float expectedDv;  // a 2 kg body pushed with 10 along x for one 0.02 s step
  };
  // Force is divided by mass and spread over the step, 0.1 m/s; Acceleration skips the mass, 0.2;
  // Impulse skips the time, 5; VelocityChange skips both, 10.
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const auto& c : cases) {
    TestWorld t;
    auto& go = t.object("body");
    t.sphere(go);
    auto& rb = t.floatingBody(go);
    rb.setMass(2);
    rb.setAngularDrag(0);
    // Starting at 1 m/s shows that the push adds to the velocity and does not replace it.
    rb.setVelocity({1, 0, 0});
    rb.addForce({10, 0, 0}, c.mode);
    t.steps(1);
    EXPECT_NEAR(rb.velocity().x - 1, c.expectedDv, 1e-4f) << static_cast<int>(c.mode);
    t.steps(1);  // forces last one step; impulses are done at once
    EXPECT_NEAR(rb.velocity().x - 1, c.expectedDv, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST_F(PhysicsTest, ConstraintsFreezeTheAxesTheyName) {
  struct Case {
    const char* name;
    int constraints;
    bool expectTurn;
    bool expectFall;
  };
  const Case cases[] = {
      {"free", RigidbodyConstraints::None, true, true},
      {"rotation frozen", RigidbodyConstraints::FreezeRotation, false, true},
      {"only the turned axis frozen", RigidbodyConstraints::FreezeRotationY, false, true},
      {"another axis frozen", RigidbodyConstraints::FreezeRotationX, true, true},
      {"height frozen", RigidbodyConstraints::FreezePositionY, true, false},
  };
  for (const auto& c : cases) {
    TestWorld t;
    auto& go = t.object("crate", {0, 10, 0});
    t.box(go);
    auto& rb = go.addComponent<RigidBody>();
    rb.setConstraints(c.constraints);
    // Pushed sideways at its edge: it would spin about y and slide along z.
    rb.addForceAtPosition({0, 0, 2}, {0.5f, 10, 0}, ForceMode::Impulse);
    t.steps(10);
    // The impulse acts 0.5 m along x from the centre and points along z, so its torque is (0, -1,
    // 0), purely about y. That is why freezing x leaves the turn alone.
    float turned = Quaternion::angle(Quaternion::identity(), go.transform().rotation());
    EXPECT_EQ(turned > 1.0f, c.expectTurn) << c.name << " turned " << turned;
    // Free fall over 0.2 s is about 0.2 m, down to 9.8, so 9.9 separates a falling crate from a
    // held one.
    EXPECT_EQ(go.transform().position().y < 9.9f, c.expectFall) << c.name;
    // No case freezes z, so the slide has to survive each set of constraints.
    EXPECT_GT(go.transform().position().z, 0.1f) << c.name;
  }
}

TEST_F(PhysicsTest, FreezeRotationKeepsAStandingCapsuleUpright) {
  ground();
  auto& hero = object("hero", {0, 0.5f, 0});
  auto& capsule = hero.addComponent<CapsuleCollider>();
  capsule.setCenter({0, 1, 0});
  auto& rb = hero.addComponent<RigidBody>();
  rb.setFreezeRotation(true);
  EXPECT_TRUE(rb.freezeRotation());
  // The capsule's centre is at y = 1.5 here, so a push at y = 2 would tip the hero about z if
  // rotation were free.
  rb.addForceAtPosition({3, 0, 0}, {0, 2, 0}, ForceMode::Impulse);  // a shove at the head
  steps(60);
  EXPECT_LT(Quaternion::angle(Quaternion::identity(), hero.transform().rotation()), 0.01f);
  // The object's origin is at the feet, as the capsule's centre is raised by 1, so standing on the
  // ground means y = 0.
  EXPECT_NEAR(hero.transform().position().y, 0, 0.05f);
}

TEST_F(PhysicsTest, DragSlowsTheBodyByDragTimesTheStep) {
  for (float drag : {0.0f, 1.0f, 10.0f}) {
    TestWorld t;
    auto& go = t.object("body");
    t.sphere(go);
    auto& rb = t.floatingBody(go);
    rb.setDrag(drag);
    rb.setVelocity({10, 0, 0});
    t.steps(1);
    // The loss is linear in the step: drag 10 leaves 10 * (1 - 0.2) = 8 m/s, where exponential
    // decay would leave about 8.19.
    EXPECT_NEAR(rb.velocity().x, 10 * (1 - drag * 0.02f), 1e-3f) << drag;
  }
}

TEST_F(PhysicsTest, MovedTransformTeleportsTheBody) {
  struct Case {
    const char* name;
    bool kinematic;
    float speedAfter;
  };
  for (const Case& c : {Case{"dynamic keeps its velocity", false, 1}, Case{"kinematic has none", true, 0}}) {
    TestWorld t;
    auto& go = t.object("body");
    t.box(go);
    auto& rb = t.floatingBody(go, c.kinematic);
    // Set on the kinematic body too, which is expected to read zero velocity afterwards.
    rb.setVelocity({1, 0, 0});
    t.steps(1);
    go.transform().setPosition({5, 5, 5});
    go.transform().setRotation(Quaternion::euler(0, 90, 0));
    t.steps(1);
    // The step after the teleport still moves the dynamic body by 1 m/s * 0.02 s, to 5.02; the
    // kinematic one stays at 5.
    EXPECT_NEAR(rb.position().x, 5 + 0.02f * c.speedAfter, 1e-4f) << c.name;
    EXPECT_NEAR(rb.position().y, 5, 1e-4f) << c.name;
    EXPECT_NEAR(Quaternion::angle(rb.rotation(), Quaternion::euler(0, 90, 0)), 0, 0.01f) << c.name;
    // The velocity is kept in world space: turning the body by 90 degrees does not turn it away
    // from x.
    EXPECT_NEAR(rb.velocity().x, c.speedAfter, 1e-4f) << c.name;
    RaycastHit hit;
    // The static query answers for t, the world created last, although the fixture's own world
    // exists as well.
    ASSERT_TRUE(Physics::raycast({5, 5, 0}, {0, 0, 1}, hit)) << c.name;
    EXPECT_EQ(hit.rigidbody.get(), &rb) << c.name;
  }
}

TEST_F(PhysicsTest, MovePositionSweepsAKinematicBodyAndShowsAfterTheStep) {
  ground();
  auto& pusher = object("pusher", {-2, 0.5f, 0});
  box(pusher);
  auto& rb = pusher.addComponent<RigidBody>();
  rb.setIsKinematic(true);
  // The pusher's face starts at x = -1.5 and the ball's edge at -0.5, so about ten moves of 0.1
  // pass before they touch.
  auto& ball = object("ball", {0, 0.5f, 0});
  sphere(ball);
  auto& ballBody = ball.addComponent<RigidBody>();
  steps(5);
  rb.movePosition({-1.9f, 0.5f, 0});
  EXPECT_FLOAT_EQ(pusher.transform().position().x, -2);  // not before the step
  steps(1);
  EXPECT_NEAR(pusher.transform().position().x, -1.9f, 1e-5f);
  // A kinematic body takes its velocity from the move asked for: 0.1 m in 0.02 s is 5 m/s. This is
  // what lets it push the ball along.
  EXPECT_NEAR(rb.velocity().x, 0.1f / 0.02f, 1e-3f);
  // The first move was made above, so the count goes on from 2 and ends with the pusher at x = 1.
  for (int i = 2; i <= 30; ++i) {
    rb.movePosition({-2 + 0.1f * static_cast<float>(i), 0.5f, 0});
    steps(1);
  }
  EXPECT_GT(ball.transform().position().x, 0.5f);
  EXPECT_GT(ballBody.velocity().x, 1.0f);
  steps(1);  // no move asked: the kinematic body stands still again
  EXPECT_NEAR(rb.velocity().magnitude(), 0, 1e-4f);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheNearestBodyAbove) {
  ground();
  auto& crate = object("crate", {0, 3, 0});
  auto& bottom = object("bottom");
  bottom.transform().setParent(&crate.transform(), false);
  auto& top = object("top");
  top.transform().setParent(&crate.transform(), false);
  top.transform().setLocalPosition({0, 1, 0});
  auto& bottomBox = box(bottom);
  auto& topBox = box(top);
  EXPECT_EQ(bottomBox.attachedRigidbody(), nullptr);  // static until a body comes
  // Added after the children's boxes on purpose: the new body has to collect colliders that
  // already exist, and does so without a step.
  auto& rb = crate.addComponent<RigidBody>();
  EXPECT_EQ(bottomBox.attachedRigidbody(), &rb);
  EXPECT_EQ(topBox.attachedRigidbody(), &rb);
  EXPECT_EQ(physics().bodyCount(), 1u);
  steps(150);
  // The two boxes land as one stack: the bottom one on the ground, the top one on it.
  EXPECT_NEAR(bottom.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(top.transform().position().y, 1.5f, 0.05f);
  EXPECT_LT(Quaternion::angle(Quaternion::identity(), crate.transform().rotation()), 1.0f);
  RaycastHit hit;
  // At y = 1.5 the ray is level with the top box only. The hit names the child's collider but the
  // crate's body.
  ASSERT_TRUE(Physics::raycast({0, 1.5f, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider.get(), &topBox);
  EXPECT_EQ(hit.rigidbody.get(), &rb);
}

TEST_F(PhysicsTest, CollidersOfARemovedBodyBecomeStatic) {
  auto& crate = object("crate", {0, 0, 5});
  auto& b = box(crate);
  auto& rb = floatingBody(crate);
  rb.setVelocity({0, 0, 1});
  world.destroy(rb);
  steps(5);
  EXPECT_EQ(b.attachedRigidbody(), nullptr);
  EXPECT_EQ(physics().bodyCount(), 0u);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  // Had the body lived on, five steps at 1 m/s would have carried the crate 0.1 m, outside the
  // tolerance around the near face at 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 0.05f);
  EXPECT_EQ(hit.rigidbody.get(), nullptr);
}

TEST_F(PhysicsTest, ReparentedColliderMovesWithItsNewBody) {
  auto& truck = object("truck");
  auto& rb = floatingBody(truck, true);
  box(truck);
  auto& cargo = object("cargo", {0, 2, 0});
  auto& cargoBox = box(cargo);
  steps(1);
  cargo.transform().setParent(&truck.transform());
  // The change of parent is taken up by the step, which moves the collider over to the truck's
  // body.
  steps(1);
  EXPECT_EQ(cargoBox.attachedRigidbody(), &rb);
  rb.movePosition({10, 0, 0});
  steps(1);
  // Only the truck was moved; the cargo follows and keeps its height of 2, where the ray below
  // looks for it.
  EXPECT_NEAR(cargo.transform().position().x, 10, 1e-4f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({10, 2, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider.get(), &cargoBox);
  cargo.transform().setParent(nullptr);
  steps(1);
  EXPECT_EQ(cargoBox.attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, CapsuleHeightAndCentreChangeAtRunTime) {
  ground();
  auto& hero = object("hero");
  auto& capsule = hero.addComponent<CapsuleCollider>();
  capsule.setRadius(0.3f);
  capsule.setHeight(2);
  capsule.setCenter({0, 1, 0});
  auto& rb = hero.addComponent<RigidBody>();
  rb.setFreezeRotation(true);
  steps(5);
  EXPECT_TRUE(Physics::raycast({-5, 1.5f, 0}, {1, 0, 0}, 10));
  // Crouching: half the height, half the centre, and the head is out of the way at once.
  capsule.setHeight(capsule.height() * 0.5f);
  // Both values must shrink together: height 1 around centre 0.5 covers y from 0 to 1. Halving the
  // height alone would cover 0.5 to 1.5 and leave the feet in the air.
  capsule.setCenter(capsule.center() * 0.5f);
  EXPECT_FALSE(Physics::raycast({-5, 1.5f, 0}, {1, 0, 0}, 10));
  EXPECT_TRUE(Physics::raycast({-5, 0.5f, 0}, {1, 0, 0}, 10));
  steps(25);
  EXPECT_NEAR(hero.transform().position().y, 0, 0.03f);  // the feet stay on the ground
  EXPECT_FALSE(Physics::raycast({-5, 1.5f, 0}, {1, 0, 0}, 10));
  capsule.setHeight(2);
  capsule.setCenter({0, 1, 0});
  // Standing up takes effect at once as well, with no step before the query.
  EXPECT_TRUE(Physics::raycast({-5, 1.5f, 0}, {1, 0, 0}, 10));
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOther) {
  // The false case is the control: the same ball must land on the ground when the layers do
  // collide.
  for (bool ignore : {false, true}) {
    TestWorld t;
    t.ground().setLayer(9);
    auto& ball = t.object("ball", {0, 2, 0});
    ball.setLayer(8);
    t.sphere(ball);
    ball.addComponent<RigidBody>();
    t.physics().ignoreLayerCollision(8, 9, ignore);
    // In 1.2 s an unhindered ball drops about 7 m from y = 2, far below the limit of -1, while a
    // stopped one rests on the ground.
    t.steps(60);
    EXPECT_EQ(ball.transform().position().y < -1, ignore) << ignore;
  }
}

TEST_F(PhysicsTest, RestingBodySleepsAndWakesWhenPushed) {
  ground();
  auto& ball = object("ball", {0, 0.5f, 0});
  sphere(ball);
  auto& rb = ball.addComponent<RigidBody>();
  steps(200);
  EXPECT_TRUE(rb.isSleeping());
  // Setting a velocity has to wake the body, otherwise the steps below would leave it where it is.
  rb.setVelocity({2, 0, 0});
  EXPECT_FALSE(rb.isSleeping());
  steps(10);
  EXPECT_GT(ball.transform().position().x, 0.2f);
}

TEST_F(PhysicsTest, InactiveObjectsTakeNoPart) {
  auto& wall = object("wall", {0, 0, 5});
  box(wall);
  wall.setActive(false);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
  // The inactive wall still exists but no longer counts as a collider, and this holds without a
  // step.
  EXPECT_EQ(physics().colliderCount(), 0u);
  wall.setActive(true);
  EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsTest, SwitchingAColliderToTriggerLetsBodiesThroughAndReportsThem) {
  auto& shelf = object("shelf", {0, -0.5f, 0});
  auto& shelfBox = box(shelf, {4, 1, 4});
  auto& shelfProbe = probe(shelf);
  auto& ball = object("ball", {0, 1, 0});
  sphere(ball);
  ball.addComponent<RigidBody>();
  steps(100);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(shelfProbe.events.empty());
  // The ball is at rest by now, so the switch also has to set it moving again when its support
  // goes away.
  shelfBox.setIsTrigger(true);
  steps(100);
  EXPECT_LT(ball.transform().position().y, -2);
  // One enter and one exit in two seconds of falling; the time spent inside adds no further
  // events.
  EXPECT_EQ(shelfProbe.events, (Events{"enter ball", "exit ball"}));
}

TEST_F(PhysicsTest, MoveRotationTurnsAKinematicBodyDuringTheStep) {
  auto& door = object("door");
  // The centre is shifted by 1 so that the door covers x from 0 to 2 and turns about its edge at
  // the origin.
  box(door, {2, 2, 0.2f}).setCenter({1, 0, 0});
  auto& rb = floatingBody(door, true);
  rb.moveRotation(Quaternion::euler(0, 90, 0));
  EXPECT_EQ(door.transform().rotation(), Quaternion::identity());
  steps(1);
  EXPECT_LT(Quaternion::angle(door.transform().rotation(), Quaternion::euler(0, 90, 0)), 0.01f);
  // A quarter turn within one step is 1.5708 / 0.02, about 78.5 radians per second.
  EXPECT_NEAR(rb.angularVelocity().y, (kPi / 2) / kStep, 0.05f);
  // The door now reaches along -z: a ray along x at z = -1 meets it, one at z = 1 does not.
  EXPECT_TRUE(Physics::raycast({-5, 0, -1}, {1, 0, 0}, 10));
  EXPECT_FALSE(Physics::raycast({-5, 0, 1}, {1, 0, 0}, 10));
}

TEST_F(PhysicsTest, CapsuleRunsAlongItsDirectionAxis) {
  struct Case {
    int direction;
    bool hitAtZ;  // a ray along x at z = 1.5 meets a capsule of height 4 only when it runs along z
  };
  // Height 4 includes the round ends, so the bar reaches 2 m either way along its axis but only
  // 0.25 m across it.
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
    TestWorld t;
    auto& bar = t.object("bar");
    auto& capsule = bar.addComponent<CapsuleCollider>();
    capsule.setRadius(0.25f);
    capsule.setHeight(4);
    capsule.setDirection(c.direction);
    EXPECT_EQ(Physics::raycast({-5, 0, 1.5f}, {1, 0, 0}, 10), c.hitAtZ) << c.direction;
  }
  LogCapture log;
  auto& bar = object("bar");
  auto& capsule = bar.addComponent<CapsuleCollider>();
  capsule.setDirection(3);
  // The invalid value is not stored; the capsule reads as running along y.
  EXPECT_EQ(capsule.direction(), 1);
  EXPECT_TRUE(log.contains("direction 3 is not 0 (x), 1 (y) or 2 (z)"));
}

TEST_F(PhysicsTest, KinematicBodyFollowsAMovingParent) {
  auto& holder = object("holder");
  auto& car = object("car");
  car.transform().setParent(&holder.transform(), false);
  box(car);
  auto& rb = floatingBody(car, true);
  // The car's local pose does not change, so the step has to notice the move through the world
  // pose.
  holder.transform().setPosition({0, 0, 10});
  steps(1);
  EXPECT_NEAR(rb.position().z, 10, 1e-4f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.rigidbody.get(), &rb);
}

TEST_F(PhysicsTest, TooSmallMassIsRaisedWithAWarning) {
  LogCapture log;
  auto& go = object("feather");
  auto& rb = go.addComponent<RigidBody>();
  rb.setMass(0);
  // A mass of zero has no finite inverse, and Bullet takes it to mean a static body, so a tiny
  // positive value is stored instead.
  EXPECT_FLOAT_EQ(rb.mass(), 1e-7f);
  EXPECT_TRUE(log.contains("RigidBody on 'feather': mass"));
}

}  // namespace
}  // namespace physicstest
