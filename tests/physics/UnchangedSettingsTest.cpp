// Setting a collider or body to the value it already has must not rebuild its shape nor enter it
// into the broadphase again: a character sets its capsule every step.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <functional>
#include <string>

#include "engine/physics/PhysicsScene.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using physicstest::PhysicsTest;

namespace {

/// Every broadphase entry made so far (a refresh removes the old entry and makes a new one).
int proxiesMade(PhysicsWorld& physics) {
  // The cast holds only while the scene builds its world with a btDbvtBroadphase. Bullet raises
  // m_gid for each proxy it creates and does not lower it when one is removed, so a remove
  // followed by an add shows up even though the number of live proxies is the same.
  auto* broadphase = static_cast<btDbvtBroadphase*>(physics.scene().dynamicsWorld().getBroadphase());
  return broadphase->m_gid;
}

// Both functions take the object and look up the component themselves, so one table can hold
// settings of several component types.
struct Setting {
  const char* name;
  std::function<void(GameObject&)> same;     // writes back what it reads
  std::function<void(GameObject&)> changed;  // writes another value
};

// A capsule, box, sphere and mesh, each once on a moving body and once static.
void addShapes(physicstest::TestWorld& w, GameObject& go) {
  // The changed functions in the tables must write something other than these values, or the check
  // that a real change is counted would fail. The sphere is a trigger so that the trigger flag has
  // something to switch off.
  auto& capsule = go.addComponent<CapsuleCollider>();
  capsule.setRadius(0.4f);
  capsule.setHeight(1.8f);
  capsule.setCenter({0, 0.9f, 0});
  go.addComponent<BoxCollider>().setSize({1, 2, 3});
  w.sphere(go, 0.3f, true);
}

// Each same function passes the getter's result straight back to the setter, so the two values are
// exactly equal and no rounding can pass for a change.
const Setting kSettings[] = {
    {"capsule radius",
     [](GameObject& g) {
       auto* c = g.getComponent<CapsuleCollider>();
       c->setRadius(c->radius());
     },
     [](GameObject& g) { g.getComponent<CapsuleCollider>()->setRadius(0.3f); }},
    {"capsule height",
     [](GameObject& g) {
       auto* c = g.getComponent<CapsuleCollider>();
       c->setHeight(c->height());
     },
     [](GameObject& g) { g.getComponent<CapsuleCollider>()->setHeight(0.9f); }},
    {"capsule direction",
     [](GameObject& g) {
       auto* c = g.getComponent<CapsuleCollider>();
       c->setDirection(c->direction());
     },
     [](GameObject& g) { g.getComponent<CapsuleCollider>()->setDirection(2); }},
    {"capsule centre",
     [](GameObject& g) {
       auto* c = g.getComponent<CapsuleCollider>();
       c->setCenter(c->center());
     },
     [](GameObject& g) {
       g.getComponent<CapsuleCollider>()->setCenter({0, 0.45f, 0});
     }},
    {"box size",
     [](GameObject& g) {
       auto* c = g.getComponent<BoxCollider>();
       c->setSize(c->size());
     },
     [](GameObject& g) {
       g.getComponent<BoxCollider>()->setSize({2, 2, 2});
     }},
    {"sphere radius",
     [](GameObject& g) {
       auto* c = g.getComponent<SphereCollider>();
       c->setRadius(c->radius());
     },
     [](GameObject& g) { g.getComponent<SphereCollider>()->setRadius(0.6f); }},
    {"trigger flag",
     [](GameObject& g) {
       auto* c = g.getComponent<SphereCollider>();
       c->setIsTrigger(c->isTrigger());
     },
     [](GameObject& g) { g.getComponent<SphereCollider>()->setIsTrigger(false); }},
};

// Here the starting values come from the test: mass 70, gravity off and rotation frozen. The
// changed functions move away from them with mass 80, gravity on and no constraints at all.
const Setting kBodySettings[] = {
    {"mass",
     [](GameObject& g) {
       auto* b = g.getComponent<RigidBody>();
       b->setMass(b->mass());
     },
     [](GameObject& g) { g.getComponent<RigidBody>()->setMass(80); }},
    {"drag",
     [](GameObject& g) {
       auto* b = g.getComponent<RigidBody>();
       b->setDrag(b->drag());
     },
     [](GameObject& g) { g.getComponent<RigidBody>()->setDrag(0.5f); }},
    {"angular drag",
     [](GameObject& g) {
       auto* b = g.getComponent<RigidBody>();
       b->setAngularDrag(b->angularDrag());
     },
     [](GameObject& g) { g.getComponent<RigidBody>()->setAngularDrag(1); }},
    {"gravity",
     [](GameObject& g) {
       auto* b = g.getComponent<RigidBody>();
       b->setUseGravity(b->useGravity());
     },
     [](GameObject& g) { g.getComponent<RigidBody>()->setUseGravity(true); }},
    {"constraints",
     [](GameObject& g) {
       auto* b = g.getComponent<RigidBody>();
       b->setConstraints(b->constraints());
     },
     [](GameObject& g) { g.getComponent<RigidBody>()->setConstraints(0); }},
};

}  // namespace

TEST_F(PhysicsTest, ColliderSetToItsOwnValueLeavesTheBroadphaseAlone) {
  // A collider is tried both under a body and standing alone, since the same setter has to leave
  // the broadphase alone either way.
  for (bool onBody : {true, false}) {
    for (const Setting& s : kSettings) {
      SCOPED_TRACE(std::string(s.name) + (onBody ? " on a body" : " static"));
      auto& go = object(s.name, {0, 5, 0});
      if (onBody) floatingBody(go).setFreezeRotation(true);
      addShapes(*this, go);
      // Lets the entries made by adding the components go in before the count is taken.
      steps(2);
      const int before = proxiesMade(physics());
      s.same(go);
      // Steps are run before counting again so that a refresh put off until the next step would be
      // seen too.
      steps(2);
      EXPECT_EQ(proxiesMade(physics()), before);
      // The count does see a real change, so the line above can fail.
      s.changed(go);
      steps(1);
      EXPECT_GT(proxiesMade(physics()), before);
      // Removed at once so that the next setting does not share the world with these shapes. The
      // count is not reset between rounds, which is why it is compared with before and not with a
      // fixed number.
      world.destroyImmediate(go);
    }
  }
}

TEST_F(PhysicsTest, MeshSetToItsOwnTrianglesLeavesTheBroadphaseAlone) {
  auto& go = object("ramp");
  auto& mesh = go.addComponent<MeshCollider>();
  const std::vector<Vector3> vertices{{0, 0, 0}, {4, 0, 0}, {0, 1, 4}};
  mesh.setMesh(vertices, {0, 1, 2});
  steps(1);
  const int before = proxiesMade(physics());
  // The index list is a new one with the same numbers, so only a comparison of contents can tell
  // that nothing changed.
  mesh.setMesh(vertices, {0, 1, 2});
  steps(1);
  EXPECT_EQ(proxiesMade(physics()), before);
  // The same three corners in the opposite winding. The triangle now faces the other way, so this
  // has to count as a change.
  mesh.setMesh(vertices, {0, 2, 1});
  steps(1);
  EXPECT_GT(proxiesMade(physics()), before);
}

TEST_F(PhysicsTest, BodySetToItsOwnSettingsLeavesTheBroadphaseAlone) {
  for (const Setting& s : kBodySettings) {
    SCOPED_TRACE(s.name);
    auto& go = object(s.name, {0, 5, 0});
    // The body is set up before the shapes are added, and the steps below settle both before the
    // count is taken.
    auto& body = floatingBody(go);
    body.setMass(70);
    body.setFreezeRotation(true);
    addShapes(*this, go);
    steps(2);
    const int before = proxiesMade(physics());
    s.same(go);
    steps(2);
    EXPECT_EQ(proxiesMade(physics()), before);
    s.changed(go);
    steps(1);
    // A body setting is expected to enter the colliders again just as a collider setting does.
    EXPECT_GT(proxiesMade(physics()), before);
    world.destroyImmediate(go);
  }
}
