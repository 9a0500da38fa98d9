// A dynamic body frozen on all six axes (an enemy whose agent moves it) is carried as a body that
// follows its transform: nothing moves it but its transform, it stops what runs into it, its
// triggers report as any body's do, and it makes no contact work with what cannot move it.
#include "engine/physics/PhysicsScene.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

class FrozenBodyTest : public PhysicsTest {
 protected:
  // A standing capsule with a sphere trigger at chest height, as the melee enemy is built.
  GameObject& frozen(const std::string& name, Vector3 at) {
    auto& go = object(name, at);
    auto& capsule = go.addComponent<CapsuleCollider>();
    capsule.setRadius(0.35f);
    capsule.setHeight(1.8f);
    capsule.setCenter({0, 0.9f, 0});
    auto& rb = go.addComponent<RigidBody>();
    rb.setMass(70);
    rb.setUseGravity(false);
    rb.setConstraints(RigidbodyConstraints::FreezeAll);
    return go;
  }
  int pairs() { return physics().scene().dynamicsWorld().getPairCache()->getNumOverlappingPairs(); }
};

TEST_F(FrozenBodyTest, HoldsItsPlaceAndStopsABodyRunningIntoIt) {
  auto& wall = frozen("wall", {0, 0, 0});
  auto& ball = object("ball", {-2, 0.9f, 0});
  sphere(ball, 0.4f);
  auto& rb = floatingBody(ball);
  rb.setMass(70);
  rb.setVelocity({4, 0, 0});
  steps(50);
  EXPECT_EQ(wall.transform().position(), Vector3::zero());
  EXPECT_EQ(wall.transform().rotation(), Quaternion::identity());
  EXPECT_EQ(wall.getComponent<RigidBody>()->velocity(), Vector3::zero());
  // Stopped at the capsule's surface, never through it.
  EXPECT_LT(ball.transform().position().x, -0.7f);
  EXPECT_LT(rb.velocity().x, 0.1f);
}

TEST_F(FrozenBodyTest, MakesNoContactWithWhatCannotMoveItUntilAnAxisIsFreed) {
  ground();
  // Standing on the ground, overlapping each other and a kinematic crate.
  frozen("a", {0, 0, 0});
  auto& b = frozen("b", {0.3f, 0, 0});
  auto& crate = object("crate", {-0.3f, 0.5f, 0});
  box(crate);
  floatingBody(crate, true);
  steps(5);
  EXPECT_EQ(pairs(), 0);
  EXPECT_EQ(physics().scene().dynamicsWorld().getDispatcher()->getNumManifolds(), 0);

  // Free to fall again: it pairs with the ground and the others, and stands on the ground.
  auto& rb = *b.getComponent<RigidBody>();
  rb.setUseGravity(true);
  rb.setConstraints(RigidbodyConstraints::FreezeRotation);
  steps(50);
  EXPECT_GT(pairs(), 0);
  EXPECT_NEAR(b.transform().position().y, 0, 0.05f);
  EXPECT_GT(b.transform().position().x, 0.4f);  // pushed out of the other capsule

  // Frozen once more, it stays where the simulation left it.
  rb.setConstraints(RigidbodyConstraints::FreezeAll);
  const Vector3 left = b.transform().position();
  steps(20);
  EXPECT_EQ(b.transform().position(), left);
}

TEST_F(FrozenBodyTest, MovedByItsTransformItsTriggerAndCapsuleReportAsAnyBodysDo) {
  auto& enemy = frozen("enemy", {-4, 0, 0});
  auto& reach = enemy.addComponent<SphereCollider>();
  reach.setRadius(0.5f);
  reach.setCenter({0, 1, 0});
  reach.setIsTrigger(true);
  auto& enemyEars = probe(enemy);
  auto& other = frozen("other", {4, 0, 0});
  auto& otherEars = probe(other);
  auto& zone = object("zone", {-2, 1, 0});
  box(zone, {1, 2, 1}, true);
  auto& zoneEars = probe(zone);

  // Walked along x as its agent would walk it, 0.1 m a step, through the zone and into the other.
  std::vector<Vector3> written;
  for (int i = 0; i < 75; ++i) {
    enemy.transform().setPosition({-4 + 0.1f * static_cast<float>(i + 1), 0, 0});
    written.push_back(enemy.transform().position());
    steps(1);
    ASSERT_EQ(enemy.transform().position(), written.back()) << "step " << i;
  }
  EXPECT_EQ(zoneEars.events, (Events{"enter enemy", "exit enemy"}));
  EXPECT_EQ(enemyEars.events, (Events{"enter zone", "exit zone", "enter other"}));
  EXPECT_EQ(otherEars.events, (Events{"enter enemy"}));
}

}  // namespace
}  // namespace physicstest
