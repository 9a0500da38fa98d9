// The car kit: a raycast car on the physics engine, driven by its controller.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/RigidBody.h"
#include "sdk/vehicles/CarController.h"
#include "tests/sdk/VehicleRig.h"

using namespace engine;
using namespace vehicletest;

namespace {

// Each test gets its own ground and one car that has already settled, driven by script input
// unless the test switches to player controls.
class VehicleCarTest : public ::testing::Test {
 protected:
  // The car starts slightly above its resting height, so 50 steps, one second, let the suspension
  // settle before anything is measured.
  VehicleCarTest() : car(rig.car()), controller(*car.getComponent<CarController>()) { rig.steps(50); }

  // The input stays in force after the call, until the next setInput.
  void drive(float steer, float throttle, int steps, bool handbrake = false) {
    controller.setInput({steer, throttle, handbrake});
    rig.steps(steps);
  }
  Vector3 position() const { return car.transform().position(); }
  float upright() const { return car.transform().up().y; }

  // The order of these three matters: car is made from rig, and controller is looked up on car.
  DrivingGround rig;
  GameObject& car;
  CarController& controller;
};

TEST_F(VehicleCarTest, SettlesOnItsFourWheels) {
  EXPECT_EQ(car.getComponent<RaycastVehicle>()->wheelsOnGround(), 4);
  EXPECT_GT(upright(), 0.999f);
  EXPECT_NEAR(position().x, 0, 0.01);
  EXPECT_NEAR(position().z, 0, 0.05);
  EXPECT_NEAR(controller.speed(), 0, 0.05);
}

TEST_F(VehicleCarTest, FullThrottleReachesTopSpeedAndNoMore) {
  float fastest = 0;
  // Driven one step at a time for 12 s so that the peak speed is caught, not just the final one.
  for (int i = 0; i < 600; ++i) {
    drive(0, 1, 1);
    fastest = std::max(fastest, controller.speed());
  }
  EXPECT_GT(fastest, controller.maxSpeed * 0.95f);
  EXPECT_LT(fastest, controller.maxSpeed * 1.03f);
  EXPECT_GT(position().z, 100) << "it went forward";
  EXPECT_NEAR(position().x, 0, 1.5) << "and straight, over more than 200 m";
  EXPECT_GT(upright(), 0.99f);
}

TEST_F(VehicleCarTest, SteeringTurnsTheCarTheWayAsked) {
  struct Case {
    const char* name;
    float steer;
    // Multiplying the final x by this makes one check serve both directions: a left turn ending at
    // x = -8 gives 8.
    float sign;  // of the x it ends at
  };
  const Case cases[] = {{"right", 1, 1}, {"left", -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so the second turn does not start from where the first one ended.
    DrivingGround other;
    GameObject& go = other.car();
    auto& ctl = *go.getComponent<CarController>();
    other.steps(50);
    ctl.setInput({0, 1, false});
    other.steps(100);
    ctl.setInput({c.steer, 0.5f, false});
    float lowest = 1;
    for (int i = 0; i < 150; ++i) {
      other.steps(1);
      lowest = std::min(lowest, go.transform().up().y);
    }
    EXPECT_GT(go.transform().position().x * c.sign, 5);
    EXPECT_GT(lowest, 0.9f) << "an ordinary turn stays on four wheels";
  }
}

TEST_F(VehicleCarTest, SteeringNarrowsWithSpeed) {
  drive(1, 0, 60);
  const float standing = controller.steerAngle();
  EXPECT_NEAR(standing, controller.maxSteerAngle, 1);
  // Eight seconds of straight driving bring the wheels back from full lock and the car near top
  // speed, where the narrower limit applies.
  drive(0, 1, 400);
  ASSERT_GT(controller.speed(), controller.maxSpeed * 0.9f);
  drive(1, 1, 5);
  drive(1, 1, 30);
  EXPECT_LT(controller.steerAngle(), controller.highSpeedSteerAngle + 3);
}

TEST_F(VehicleCarTest, BrakesBeforeReversingAndTheHandbrakeStops) {
  drive(0, 1, 150);
  const float cruising = controller.speed();
  ASSERT_GT(cruising, 8);
  // Only 0.4 s of reverse throttle: enough to lose more than 2 m/s, too short to stop from over 8.
  drive(0, -1, 20);
  EXPECT_LT(controller.speed(), cruising - 2) << "braking";
  EXPECT_GT(controller.speed(), 0) << "not yet backwards";
  drive(0, -1, 300);
  EXPECT_LT(controller.speed(), -1) << "then reversing";
  EXPECT_GE(controller.speed(), -controller.maxReverseSpeed * 1.05f);
  drive(0, 0, 10);
  // Five seconds on the handbrake with no throttle, starting while the car still rolls backwards.
  drive(0, 0, 250, true);
  EXPECT_NEAR(controller.speed(), 0, 0.2);
}

TEST_F(VehicleCarTest, AKinematicCarWithItsControllerOffStaysPut) {
  auto& body = *car.getComponent<RigidBody>();
  body.setIsKinematic(true);
  controller.setEnabled(false);
  const Vector3 parked = position();
  // Given while the controller is off, so it must have no effect yet. No other input follows, so
  // it is also what drives the car once the controller is back on.
  controller.setInput({1, 1, false});
  rig.steps(100);
  // The wheels give up a kinematic body and take it again when it becomes dynamic.
  EXPECT_FALSE(car.getComponent<RaycastVehicle>()->attached());
  EXPECT_NEAR(Vector3::distance(position(), parked), 0, 1e-4);
  body.setIsKinematic(false);
  controller.setEnabled(true);
  rig.steps(100);
  EXPECT_TRUE(car.getComponent<RaycastVehicle>()->attached());
  EXPECT_GT(Vector3::distance(position(), parked), 3) << "driven again";
}

TEST_F(VehicleCarTest, TheDrivingOnlyObjectFollowsTheController) {
  auto& bumper = rig.world.createObject("Bumper");
  bumper.setActive(false);
  controller.drivingOnly = &bumper;
  // The controller was already enabled when drivingOnly was assigned, so it is switched off and on
  // to make the enabling act on the bumper.
  controller.setEnabled(false);
  controller.setEnabled(true);
  EXPECT_TRUE(bumper.activeSelf());
  controller.setEnabled(false);
  EXPECT_FALSE(bumper.activeSelf());
}

TEST_F(VehicleCarTest, PlayerControlsDriveItWhenNoScriptDoes) {
  // The rig builds its car for scripted driving, which turns player input off.
  controller.usePlayerInput = true;
  InputState::setButton(InputSource::Touch, "Accelerate", true);
  rig.steps(100);
  EXPECT_GT(controller.speed(), 3);
  // Throttle and steering come from different sources here, a touch button and a keyboard axis,
  // and the controller must accept both. Negative is left, hence the negative steer angle.
  InputState::setButton(InputSource::Touch, "Accelerate", false);
  InputState::setAxis(InputSource::Keyboard, "Horizontal", -1);
  rig.steps(20);
  EXPECT_LT(controller.steerAngle(), -10);
}

}  // namespace

namespace {

// The car is under throttle throughout, so once the body is back the wheels have to drive it again
// without a new input.
TEST(VehicleCarBodyTest, TheWheelsLetGoOfABodyThatLeavesTheSimulationAndTakeItBackAfter) {
  DrivingGround rig;
  GameObject& car = rig.car();
  auto& controller = *car.getComponent<CarController>();
  controller.setInput({0, 1, false});
  rig.steps(50);
  auto& body = *car.getComponent<RigidBody>();
  auto& wheels = *car.getComponent<RaycastVehicle>();
  ASSERT_TRUE(wheels.attached());
  body.setEnabled(false);
  rig.steps(10);
  EXPECT_FALSE(wheels.attached());
  // Exactly zero: with no body attached, no speed is left over from before.
  EXPECT_EQ(wheels.forwardSpeed(), 0);
  body.setEnabled(true);
  rig.steps(60);
  EXPECT_TRUE(wheels.attached());
  EXPECT_GT(controller.speed(), 2) << "driving again on the new body";
  // Unlike the case above, the wheels are shut down together with the body, and must still end up
  // detached.
  car.setActive(false);  // body and wheels leave together, in component order
  rig.steps(5);
  EXPECT_FALSE(wheels.attached());
}

}  // namespace
