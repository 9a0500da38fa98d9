// The motorbike kit and the chase camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "sdk/vehicles/BikeController.h"
#include "sdk/vehicles/FollowCamera.h"
#include "tests/sdk/VehicleRig.h"

using namespace engine;
using namespace vehicletest;

namespace {

// A bike with a separate child object for the visible lean, so that the tests can tell the body's
// tilt from the lean.
class VehicleBikeTest : public ::testing::Test {
 protected:
  // The box is 1.2 high and centred at 0.6, so its underside starts exactly on the ground at y =
  // 0. The 30 steps give it 0.6 s to come to rest before a test begins.
  VehicleBikeTest() : bike(rig.world.createObject("Bike")) {
    bike.transform().setPosition({0, 0.6f, 0});
    body = &bike.addComponent<RigidBody>();
    body->setMass(200);
    bike.addComponent<BoxCollider>().setSize({0.5f, 1.2f, 2});
    auto& pivot = rig.world.createObject("Lean");
    pivot.transform().setParent(&bike.transform());
    controller = &bike.addComponent<BikeController>();
    controller->leanPivot = &pivot;
    // Leaves setInput as the one source of steering and throttle.
    controller->usePlayerInput = false;
    rig.steps(30);
  }

  // Declared before bike, because the reference is taken from this rig's world and members are
  // initialised in declaration order.
  DrivingGround rig;
  GameObject& bike;
  RigidBody* body = nullptr;
  BikeController* controller = nullptr;
};

TEST_F(VehicleBikeTest, ParkedKinematicItDoesNotRide) {
  body->setIsKinematic(true);
  const Vector3 parked = bike.transform().position();
  controller->setInput({0, 1, false});
  rig.steps(100);
  // Compared exactly: full throttle for 2 s must not move it at all.
  EXPECT_EQ(bike.transform().position().z, parked.z);
  EXPECT_EQ(controller->speed(), 0);
}

TEST_F(VehicleBikeTest, RidesUpToItsTopSpeed) {
  controller->setInput({0, 1, false});
  rig.steps(250);
  EXPECT_NEAR(controller->speed(), controller->maxSpeed, 0.01);
  EXPECT_NEAR(body->velocity().z, controller->maxSpeed, 0.3);
  EXPECT_GT(bike.transform().position().z, 40);
  controller->setInput({0, -1, false});
  // Two seconds are enough to brake from top speed, pass through zero and pick up speed backwards.
  rig.steps(100);
  EXPECT_LT(controller->speed(), 0) << "braked, then backing";
  EXPECT_GE(controller->speed(), -controller->maxReverseSpeed);
}

TEST_F(VehicleBikeTest, LeansIntoTurnsButNeverTips) {
  controller->setInput({0, 1, false});
  rig.steps(150);
  controller->setInput({1, 1, false});
  float lowest = 1;
  for (int i = 0; i < 200; ++i) {
    rig.steps(1);
    // The minimum over the whole turn is kept, so a brief wobble counts too. An up.y of 0.999
    // allows about 2.6 degrees of tilt.
    lowest = std::min(lowest, bike.transform().up().y);
  }
  EXPECT_GT(lowest, 0.999f) << "the body stays upright";
  EXPECT_GT(controller->lean(), 10) << "leans right";
  EXPECT_LT(controller->lean(), controller->maxLean + 0.01f);
  EXPECT_GT(bike.transform().position().x, 5) << "and turned right";
  // Taken into the bike's own frame, so the way it has turned by now does not affect x. A lean of
  // 10 degrees gives about 0.17, just over the limit below.
  const Vector3 pivotUp = bike.transform().inverseTransformDirection(controller->leanPivot->transform().up());
  EXPECT_GT(pivotUp.x, 0.15f) << "the leaning part tilts towards the turn";
  controller->setInput({0, 0, true});
  rig.steps(100);
  EXPECT_EQ(controller->speed(), 0);
  EXPECT_NEAR(controller->lean(), 0, 0.01);
}

TEST_F(VehicleBikeTest, TheChaseCameraSitsBehindAndAboveAndCatchesUp) {
  auto& cam = rig.world.createObject("BikeCamera");
  auto& follow = cam.addComponent<FollowCamera>();
  follow.target = &bike;
  // One step has to put the camera at its full distance and height, with no easing in from where
  // it was created.
  rig.steps(1);
  const Vector3 b = bike.transform().position();
  EXPECT_NEAR(cam.transform().position().z, b.z - follow.distance, 0.01) << "in place at once";
  EXPECT_NEAR(cam.transform().position().y, b.y + follow.height, 0.01);
  controller->setInput({0, 1, false});
  rig.steps(60);
  // Positive when the camera is further back than its resting place behind the bike.
  const float lag = bike.transform().position().z - follow.distance - cam.transform().position().z;
  EXPECT_GT(lag, 0.1f) << "smooth, not stuck to the bike";
  controller->setInput({0, 0, true});
  rig.steps(200);
  EXPECT_NEAR(cam.transform().position().z, bike.transform().position().z - follow.distance, 0.05);
  EXPECT_GT(cam.transform().forward().z, 0.8f) << "looking at the bike";
}

}  // namespace

namespace {

// The target is an empty holder, and the camera follows the holder's first child, so changing
// vehicles needs no change to the camera.
TEST(VehicleFollowCameraTest, AHolderCameraFollowsWhateverVehicleIsHeldAndWaitsWhenNoneIs) {
  DrivingGround rig;
  auto& holder = rig.world.createObject("Holder");
  auto& cam = rig.world.createObject("Camera");
  // Far from both the holder and the car, so any drift towards either would show.
  cam.transform().setPosition({100, 50, 100});
  auto& follow = cam.addComponent<FollowCamera>();
  follow.target = &holder;
  follow.followFirstChild = true;
  rig.steps(3);
  EXPECT_EQ(cam.transform().position().x, 100) << "nothing held: it stays";
  auto& car = rig.world.createObject("Car");
  car.transform().setPosition({10, 0, 20});
  car.transform().setEulerAngles({0, 90, 0});  // facing +x
  car.transform().setParent(&holder.transform());
  // Enabling places the camera at once; the checks after a single step rely on that.
  follow.setEnabled(false);
  follow.setEnabled(true);  // switched on as the car is got into
  rig.steps(1);
  // The car faces +x from x = 10, so behind it means a smaller x with z unchanged.
  EXPECT_NEAR(cam.transform().position().x, 10 - follow.distance, 0.01) << "behind the held car";
  EXPECT_NEAR(cam.transform().position().z, 20, 0.01);
  EXPECT_NEAR(cam.transform().position().y, follow.height, 0.01);
  car.transform().setParent(nullptr);
  // The place where the camera was left, not a direction.
  const Vector3 left = cam.transform().position();
  rig.steps(5);
  EXPECT_EQ(cam.transform().position().x, left.x) << "the car let go: it stays";
}

}  // namespace
