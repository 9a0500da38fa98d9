/*
 * Checks the conventions for rotations and parented transforms that game code builds on. Forward
 * is +z, a positive turn about y swings it towards +x, and a positive turn about x tips it down.
 * World poses are compared with values worked out by hand, within a small tolerance.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerRoundTripsAndAxes) {
  struct Case {
    Vector3 euler, forward;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}},
      {{0, 90, 0}, {1, 0, 0}},
      {{0, 180, 0}, {0, 0, -1}},
      {{90, 0, 0}, {0, -1, 0}},
      {{30, 45, 10}, Quaternion::euler(30, 45, 10) * Vector3::forward()},
  };
  for (auto& c : cases) {
    Quaternion q = Quaternion::euler(c.euler);
    expectNear(q * Vector3::forward(), c.forward);
    Quaternion back = Quaternion::euler(q.eulerAngles());
    // The rotations are compared, not the angles, because different Euler triples can describe the
    // same rotation.
    EXPECT_LT(Quaternion::angle(q, back), 0.05f);
  }
}

TEST(TransformTest, WorldAndLocalThroughAParent) {
  World world;
  auto& parent = world.createObject("p");
  auto& child = world.createObject("c");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setRotation(Quaternion::euler(0, 90, 0));
  parent.transform().setLocalScale({2, 2, 2});
  child.transform().setParent(&parent.transform(), false);
  child.transform().setLocalPosition({0, 0, 1});
  // The parent's scale turns (0, 0, 1) into (0, 0, 2), its 90 degree turn makes that (2, 0, 0),
  // and its position adds 10.
  expectNear(child.transform().position(), {12, 0, 0});
  expectNear(child.transform().forward(), {1, 0, 0});
  child.transform().setPosition({10, 5, 0});
  // The world offset of 5 is divided by the parent's scale of 2.
  expectNear(child.transform().localPosition(), {0, 2.5f, 0});
  // Keeping the world pose when re-parented to the root.
  child.transform().setParent(nullptr, true);
  expectNear(child.transform().position(), {10, 5, 0});
  // The child takes over the parent's scale of 2 to keep its world size.
  expectNear(child.transform().localScale(), {2, 2, 2});
}

TEST(TransformTest, LookAtPointsForwardAtTheTarget) {
  World world;
  auto& go = world.createObject("eye");
  go.transform().setPosition({1, 1, 1});
  go.transform().lookAt(Vector3{1, 1, -9});
  expectNear(go.transform().forward(), {0, 0, -1});
  expectNear(go.transform().up(), {0, 1, 0});
  go.transform().lookAt(Vector3{4, 5, 1});
  // The offset (3, 4, 0) has length 5, so forward is (0.6, 0.8, 0).
  expectNear(go.transform().forward(), Vector3{3, 4, 0}.normalized());
}

}  // namespace
