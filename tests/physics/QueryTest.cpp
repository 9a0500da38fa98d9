/*
 * Casts rays and spheres and runs sphere overlaps against small scenes whose answers can be worked
 * out by hand. Scenes are built through the fixture's helpers, then queried through the static
 * Physics calls or the world's physics object. Colliders can be queried as soon as they are added,
 * while a later transform move needs a sync or a step first. One table of mask and trigger cases
 * drives both the ray and the sphere cast, so the two must agree on which collider they choose.
 */
#include <cmath>

#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

// Along +z from the origin: an "Ignore Raycast" box at 2, a trigger on layer 8 at 3.5, a solid
// box on layer 0 at 5 and one on layer 9 at 7. Every box is 1 m deep.
class LayeredQueryTest : public PhysicsTest {
 protected:
  // With boxes 1 m deep, the near faces lie half a metre before the centres: 1.5, 3.0, 4.5 and
  // 6.5. The distances in the tests below depend on these numbers.
  void SetUp() override {
    place("ignoreRaycast", 2, PhysicsLayers::kIgnoreRaycast, false);
    place("trigger", 3.5f, 8, true);
    place("wall", 5, 0, false);
    place("layer9", 7, 9, false);
  }
  void place(const char* name, float z, int layer, bool trigger) {
    auto& go = object(name, {0, 0, z});
    go.setLayer(layer);
    box(go, {2, 2, 1}, trigger);
  }
};

struct MaskCase {
  const char* name;
  int mask;
  QueryTriggerInteraction triggers;
  // Matters only for rows with UseGlobal; Ignore and Collide decide for themselves.
  bool globalHitsTriggers;
  const char* expected;  // nullptr: no hit
  float distance;        // from the origin to the near face
};

// The nearest collider that passes both filters wins. Ignoring triggers, for example, drops the
// one at 3.0, and the wall at 4.5 is the next in line. Rows without a hit leave the distance at 0,
// which is not read.
const MaskCase kMaskCases[] = {
    {"defaults skip Ignore Raycast and hit the trigger", PhysicsLayers::kDefaultRaycast,
     QueryTriggerInteraction::UseGlobal, true, "trigger", 3.0f},
    {"triggers ignored", PhysicsLayers::kDefaultRaycast, QueryTriggerInteraction::Ignore, true, "wall", 4.5f},
    {"global setting off", PhysicsLayers::kDefaultRaycast, QueryTriggerInteraction::UseGlobal, false, "wall", 4.5f},
    {"collide overrides the global setting", PhysicsLayers::kDefaultRaycast, QueryTriggerInteraction::Collide, false,
     "trigger", 3.0f},
    {"every layer", PhysicsLayers::kAll, QueryTriggerInteraction::UseGlobal, true, "ignoreRaycast", 1.5f},
    {"layer 9 only (mask 512)", 1 << 9, QueryTriggerInteraction::UseGlobal, true, "layer9", 6.5f},
    {"layer 8 without triggers", 1 << 8, QueryTriggerInteraction::Ignore, true, nullptr, 0},
    {"empty mask", 0, QueryTriggerInteraction::UseGlobal, true, nullptr, 0},
};

TEST_F(LayeredQueryTest, RaycastHonoursLayerMasksAndTheTriggerOption) {
  for (const auto& c : kMaskCases) {
    // The setting outlasts the query, so each row sets its own value rather than inherit the last
    // one.
    physics().setQueriesHitTriggers(c.globalHitsTriggers);
    RaycastHit hit;
    bool found = Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, PhysicsLayers::kInfinity, c.mask, c.triggers);
    // An assertion that stops the test, because the lines below read hit.collider, which a miss
    // does not fill.
    ASSERT_EQ(found, c.expected != nullptr) << c.name;
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    // The ray runs along +z from the origin, so the hit point's z equals the distance, and the
    // near face's normal points back at -1.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f) << c.name;
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f) << c.name;
  }
}

TEST_F(LayeredQueryTest, SphereCastHonoursLayerMasksAndTheTriggerOption) {
  constexpr float kRadius = 0.25f;
  for (const auto& c : kMaskCases) {
    physics().setQueriesHitTriggers(c.globalHitsTriggers);
    RaycastHit hit;
    bool found = Physics::sphereCast({0, 0, 0}, kRadius, {0, 0, 1}, hit, PhysicsLayers::kInfinity, c.mask, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr) << c.name;
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected) << c.name;
    // The sphere's centre stops one radius short of the face.
    EXPECT_NEAR(hit.distance, c.distance - kRadius, 2e-3f) << c.name;
    // The contact point stays on the face whatever the radius: for the trigger the centre travels
    // 2.75 but the point is at 3.0.
    EXPECT_NEAR(hit.point.z, c.distance, 2e-3f) << c.name;
  }
}

TEST_F(LayeredQueryTest, MaxDistanceStopsShortOfFartherColliders) {
  // The trigger's face is at 3.0, between the two lengths. The nearer box at 1.5 plays no part,
  // since the default mask skips its layer.
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 2.9f));
  EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 3.1f));
  RaycastHit hit;
  // A sphere of radius 0.25 touches the trigger after 2.75, so 2.7 ends just before contact.
  EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, hit, 2.7f));
}

TEST_F(LayeredQueryTest, RaycastAllReportsEveryColliderNearestFirst) {
  // kAll is needed to bring in the "Ignore Raycast" box; the default mask would leave it out.
  auto hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, PhysicsLayers::kInfinity, PhysicsLayers::kAll);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.collider->gameObject().name());
  // Comparing whole vectors checks the order, the count and that no collider appears twice.
  EXPECT_EQ(names, (std::vector<std::string>{"ignoreRaycast", "trigger", "wall", "layer9"}));
}

TEST_F(PhysicsTest, CastsIgnoreCollidersThatHoldTheirOrigin) {
  auto& hero = object("hero");
  auto& capsule = hero.addComponent<CapsuleCollider>();
  capsule.setCenter({0, 1, 0});
  ground();
  RaycastHit hit;
  // From inside the hero's capsule straight down: the ground, not the hero.
  ASSERT_TRUE(Physics::raycast({0, 0.1f, 0}, {0, -1, 0}, hit, 0.2f));
  EXPECT_EQ(hit.collider->gameObject().name(), "ground");
  // The ray starts 0.1 above the ground's top at y = 0, well within its length of 0.2.
  EXPECT_NEAR(hit.distance, 0.1f, 1e-4f);
  // A sphere inside the capsule, cast upwards, meets nothing.
  EXPECT_FALSE(Physics::sphereCast({0, 0.25f, 0}, 0.25f, {0, 1, 0}, hit, 1.75f));
}

TEST_F(PhysicsTest, HitNamesTheBodyOfACompoundChild) {
  auto& car = object("car", {0, 0, 10});
  auto& rb = floatingBody(car, true);
  auto& cabin = object("cabin");
  // With false the child keeps its local pose instead of its world pose, so the cabin moves along
  // with the car to z = 10.
  cabin.transform().setParent(&car.transform(), false);
  cabin.transform().setLocalPosition({0, 1, 0});
  box(cabin);
  box(car, {2, 1, 4});
  RaycastHit hit;
  // The cabin's box covers y from 0.5 to 1.5 and the car's from -0.5 to 0.5, so a ray at y = 1
  // meets only the cabin and one at y = 0 only the car.
  ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "cabin");
  EXPECT_EQ(hit.rigidbody.get(), &rb);
  // The hit's transform is that of the body, not of the child that carries the collider.
  EXPECT_EQ(hit.transform(), &car.transform());
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "car");
  // The car's box is 4 m deep around z = 10, so its near face is at 8.
  EXPECT_NEAR(hit.distance, 8, 1e-3f);
}

TEST_F(PhysicsTest, QueriesSeeMovedTransformsAfterSyncOrAStep) {
  auto& wall = object("wall", {0, 0, 5});
  box(wall);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
  wall.transform().setPosition({10, 0, 5});
  Physics::syncTransforms();
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
  wall.transform().setPosition({0, 0, 5});
  // No syncTransforms here: the step has to pick up the moved transform by itself.
  steps(1);
  EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsTest, OverlapSphereFindsEachColliderOnceByMaskAndTriggerChoice) {
  auto& crate = object("crate", {1, 0, 0});
  box(crate);
  box(crate).setCenter({0, 0.2f, 0});  // two colliders of one object, each reported
  auto& coin = object("coin", {-1, 0, 0});
  coin.setLayer(8);
  sphere(coin, 0.3f, true);
  auto& far = object("far", {10, 0, 0});
  box(far);
  std::vector<Collider*> found;
  // The two crate boxes begin at x = 0.5 and the coin reaches in to x = -0.7, all within radius 1.
  EXPECT_EQ(physics().overlapSphere({0, 0, 0}, 1, found), 3u);
  EXPECT_EQ(physics().overlapSphere({0, 0, 0}, 1, found, PhysicsLayers::kAll, QueryTriggerInteraction::Ignore), 2u);
  EXPECT_EQ(physics().overlapSphere({0, 0, 0}, 1, found, 1 << 8), 1u);
  EXPECT_EQ(found[0]->gameObject().name(), "coin");
  EXPECT_TRUE(Physics::overlapSphere({5, 5, 5}, 1).empty());
}

TEST_F(PhysicsTest, CompoundBodyChildrenAreEachReportedOnceByOverlap) {
  auto& car = object("car");
  floatingBody(car, true);
  // The boxes cover x from -1.5 to -0.5 and from 0.5 to 1.5. The small sphere at x = 1 meets one
  // of them, the large one at the origin both, so the count goes by collider and not by body.
  box(car, {1, 1, 1}).setCenter({-1, 0, 0});
  box(car, {1, 1, 1}).setCenter({1, 0, 0});
  std::vector<Collider*> found;
  EXPECT_EQ(physics().overlapSphere({1, 0, 0}, 0.2f, found), 1u);
  EXPECT_EQ(physics().overlapSphere({0, 0, 0}, 1.2f, found), 2u);
}

TEST_F(PhysicsTest, ZeroDirectionOrNoWorldFindsNothing) {
  auto& wall = object("wall", {0, 0, 5});
  box(wall);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}));
  RaycastHit hit;
  EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 0}, hit));
  // The direction is valid and the wall is ahead, so only the negative length accounts for the
  // miss.
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
}

TEST_F(PhysicsTest, AStoredHitReadsEmptyOnceItsColliderIsGone) {
  auto& wall = object("wall", {0, 0, 5});
  box(wall);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The hit was filled before the wall went away, and its collider reference must turn null
  // instead of dangling. No step is needed in between.
  world.destroyImmediate(wall);
  EXPECT_EQ(hit.collider.get(), nullptr);
  EXPECT_EQ(hit.transform(), nullptr);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsTest, ScaleComesFromTheLossyScale) {
  auto& parent = object("parent", {0, 0, 10});
  // Stretches the child's 1 m box to 4 m around z = 10, which puts its near face at 8.
  parent.transform().setLocalScale({1, 1, 4});
  auto& wall = object("wall");
  wall.transform().setParent(&parent.transform(), false);
  box(wall);  // 1 x 1 x 4 m in the world
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 8, 1e-3f);
  auto& ball = object("ball", {0, 0, -10});
  // The radius becomes 0.5 * 3 = 1.5 in all directions, so a ray along z stops at 10 - 1.5 = 8.5
  // although the z scale is 1.
  ball.transform().setLocalScale({1, 3, 1});
  sphere(ball, 0.5f);  // the largest axis sets the radius
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, -1}, hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

TEST_F(PhysicsTest, ReparentingUnderAScaledBodyResizesTheShape) {
  auto& big = object("big", {0, 0, 10});
  big.transform().setLocalScale({1, 1, 4});
  floatingBody(big, true);
  auto& wall = object("wall", {0, 0, 10});
  box(wall);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  wall.transform().setParent(&big.transform(), false);
  // Without this the wall would keep its local z of 10, which the parent's scale of 4 turns into a
  // world z of 50.
  wall.transform().setLocalPosition({0, 0, 0});
  steps(1);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 8, 1e-3f);
  EXPECT_EQ(hit.collider->attachedRigidbody(), big.getComponent<RigidBody>());
}

TEST_F(PhysicsTest, MeshColliderIsHitOnItsFrontFaceOnly) {
  auto& floor = object("floor");
  auto& mesh = floor.addComponent<MeshCollider>();
  // Winding decides the front face: for 0, 2, 1 the cross product of the edges 0-2 and 0-1 is (0,
  // 100, 0), so the floor faces up.
  mesh.setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({1, 2, 1}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 2, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_FALSE(Physics::raycast({1, -2, 1}, {0, 1, 0}));
}

TEST_F(PhysicsTest, BrokenMeshIsLeftOutWithALogLine) {
  LogCapture log;
  auto& floor = object("floor");
  auto& mesh = floor.addComponent<MeshCollider>();
  // Two vertices allow only the indices 0 and 1, so index 2 makes the mesh invalid. The capture is
  // created first because the message is logged before any step runs.
  mesh.setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
  EXPECT_TRUE(log.contains("MeshCollider on 'floor' is left out of the simulation: triangle index 2 is outside"));
  EXPECT_FALSE(Physics::raycast({0.2f, 1, 0.1f}, {0, -1, 0}));
  steps(1);  // and the step goes on without it
}

}  // namespace
}  // namespace physicstest
