#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {

/// Records the trigger callbacks its object gets, as "enter other" / "exit other".
class TriggerProbe : public engine::Behaviour {
 public:
  std::vector<std::string> events;
  std::function<void(engine::Collider&)> onEnter;  // optional reaction, run after recording
  void OnTriggerEnter(engine::Collider& other) override {
    events.push_back("enter " + other.gameObject().name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(engine::Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
};

/// A world run one fixed step per frame, with helpers that build the usual bodies.
class TestWorld {
 public:
  static constexpr float kStep = 0.02f;

  engine::PhysicsWorld& physics() { return world.service<engine::PhysicsWorld>(); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.runFrame(kStep);
  }
  engine::GameObject& object(const std::string& name, engine::Vector3 position = {}) {
    auto& go = world.createObject(name);
    go.transform().setPosition(position);
    return go;
  }
  engine::BoxCollider& box(engine::GameObject& go, engine::Vector3 size = engine::Vector3::one(), bool trigger = false) {
    auto& c = go.addComponent<engine::BoxCollider>();
    c.setSize(size);
    c.setIsTrigger(trigger);
    return c;
  }
  engine::SphereCollider& sphere(engine::GameObject& go, float radius = 0.5f, bool trigger = false) {
    auto& c = go.addComponent<engine::SphereCollider>();
    c.setRadius(radius);
    c.setIsTrigger(trigger);
    return c;
  }
  /// A rigid body without gravity, so that only what the test does moves it.
  engine::RigidBody& floatingBody(engine::GameObject& go, bool kinematic = false) {
    auto& rb = go.addComponent<engine::RigidBody>();
    rb.setUseGravity(false);
    rb.setIsKinematic(kinematic);
    return rb;
  }
  TriggerProbe& probe(engine::GameObject& go) { return go.addComponent<TriggerProbe>(); }
  /// A wide static floor whose top is at height y.
  engine::GameObject& ground(float y = 0) {
    auto& go = object("ground", {0, y - 0.5f, 0});
    box(go, {100, 1, 100});
    return go;
  }

  engine::World world;
};

class PhysicsTest : public ::testing::Test, public TestWorld {};

using Events = std::vector<std::string>;

}  // namespace physicstest
