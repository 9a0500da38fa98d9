#pragma once

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/RigidBody.h"
#include "sdk/vehicles/CarController.h"

namespace vehicletest {

inline constexpr float kStep = 0.02f;  // one fixed step a frame

/// Flat ground (top at y = 0) and, on demand, a car standing on it: what the car and bike tests
/// share. The car is an 1150 kg box on four raycast wheels, as the level's cars are.
class DrivingGround {
 public:
  DrivingGround() {
    auto& ground = world.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().setSize({1000, 1, 1000});
  }

  engine::GameObject& car(engine::Vector3 at = {0, 0.8f, 0}, bool scripted = true) {
    auto& go = world.createObject("Car");
    go.transform().setPosition(at);
    auto& body = go.addComponent<engine::RigidBody>();
    body.setMass(1150);
    auto& box = go.addComponent<engine::BoxCollider>();
    box.setSize({1.8f, 0.8f, 4.2f});
    box.setCenter({0, 0.35f, 0});
    go.addComponent<engine::RaycastVehicle>();
    auto& controller = go.addComponent<CarController>();
    controller.usePlayerInput = !scripted;
    return go;
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) world.runFrame(kStep);
  }

  engine::Runtime runtime;
  engine::World world;
};

}  // namespace vehicletest
