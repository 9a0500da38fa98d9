// The level scene played headless through a car ride: walk to a parked car, get in, drive down
// the main street through the coins, get out at the car's exit point; then stand in the way of a
// traffic car and step aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/session/Session.h"
#include "game/vehicles/myScript.h"
#include "sdk/vehicles/CarController.h"
#include "sdk/vehicles/WaypointFollower.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"
#include "tests/scenarios/WalkHero.h"

using namespace engine;
using namespace leveltest;

namespace {

// Builds the level in its constructor and lets it run for ten frames, so each test starts from a
// scene that is already going.
class DrivingScenarioTest : public FreshLaunch {
 protected:
  DrivingScenarioTest() {
    // Stored first, so the value is in place when the level is built.
    storeValue("Mode", 0);
    level = std::make_unique<SceneLevel>(world);
    EXPECT_TRUE(level->errors.empty());
    hero = level->heroes.at(0);
    frames(10);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.runFrame(kFrame);
  }
  bool shown(const char* name) const { return level->find(name)->activeInHierarchy(); }
  void walkTo(Vector3 target) { scenario::walkHeroTo(world, *hero, target); }

  // Declared before level and so destroyed after it, because the level is built on this world.
  World world;
  std::unique_ptr<SceneLevel> level;
  GameObject* hero = nullptr;
};

TEST_F(DrivingScenarioTest, WalkDriveFiftyMetresThroughTheCoinsAndGetOut) {
  GameObject* car = level->find("Parked Car 1");
  ASSERT_TRUE(car);
  auto* controller = car->getComponent<CarController>();
  const Vector3 parked = car->transform().position();
  // Two metres to the side of the car, level with it along the street.
  walkTo({parked.x - 2, 0, parked.z});
  ASSERT_TRUE(shown("GetInCarButton")) << "beside the car, the get-in button shows";
  EXPECT_TRUE(shown("Hand"));
  level->click("GetInCarButton");
  ASSERT_TRUE(session().inCar);
  EXPECT_TRUE(shown("Car Controls"));
  EXPECT_TRUE(shown("Car Camera"));
  EXPECT_FALSE(hero->activeSelf());
  EXPECT_TRUE(controller->enabled());
  EXPECT_TRUE(shown("CarKiller")) << "the front bumper hurts enemies while driving";

  // Scripted driving: full throttle, steering into the middle of the street and keeping there.
  const int scoreBefore = stored("Score");
  float fastest = 0, lowestUp = 1, widest = 0;
  // Ends 52 m down the street, a little over the 50 checked later, or after 12 seconds if the car
  // never gets there.
  for (int i = 0; i < 60 * 12 && car->transform().position().z < parked.z + 52; ++i) {
    const Transform& t = car->transform();
    const float heading = t.forward().x;  // sideways share of the heading
    // The first term pulls towards x 0, the second turns the wheel back as the car points that
    // way. At x 4 and heading straight the steer is -0.6; once the heading reaches -0.24 the terms
    // cancel, so the car eases into the middle without swinging across it.
    const float steer = std::clamp(-0.15f * t.position().x - 2.5f * heading, -1.0f, 1.0f);
    InputState::setAxis(InputSource::Script, "Horizontal", steer);
    InputState::setAxis(InputSource::Script, "Vertical", 1);
    frames(1);
    fastest = std::max(fastest, controller->speed());
    // t refers to the live transform, so the tilt and position read here are those after the
    // frame, while the steering was worked out from the ones before it.
    lowestUp = std::min(lowestUp, t.up().y);
    widest = std::max(widest, std::fabs(t.position().x));
  }
  InputState::setAxis(InputSource::Script, "Horizontal", 0);
  InputState::setAxis(InputSource::Script, "Vertical", 0);
  InputState::setAxis(InputSource::Script, "Vertical", -1);
  // Holds full backward input until the speed is down to 0.3, for five seconds at most. The
  // handbrake then gets a second to bring the car to rest before its position is taken.
  for (int i = 0; i < 60 * 5 && controller->speed() > 0.3f; ++i) frames(1);
  InputState::setAxis(InputSource::Script, "Vertical", 0);
  InputState::setButton(InputSource::Script, "Handbrake", true);
  frames(60);
  InputState::setButton(InputSource::Script, "Handbrake", false);
  const Vector3 stopped = car->transform().position();
  std::printf("[ driving ] car from z %.1f to %.1f, x now %.2f, top speed %.2f m/s, lowest up %.3f, score +%d\n",
              parked.z, stopped.z, stopped.x, fastest, lowestUp, stored("Score") - scoreBefore);
  EXPECT_GT(stopped.z - parked.z, 50) << "along the street";
  EXPECT_LT(widest, 8.5f) << "never off the street's width (it starts at the kerb)";
  EXPECT_LT(std::fabs(stopped.x), 1.5f) << "in the middle of the street";
  EXPECT_GT(lowestUp, 0.95f) << "upright the whole way";
  EXPECT_GT(fastest, 10);
  EXPECT_LE(fastest, controller->maxSpeed * 1.03f) << "top speed within its setting";
  EXPECT_NEAR(controller->speed(), 0, 0.3);
  EXPECT_GE(stored("Score") - scoreBefore, 10) << "a coin collected by car";
  // The score may have grown only in steps of ten.
  EXPECT_EQ((stored("Score") - scoreBefore) % 10, 0);

  // The exit point is the car's first child, read before the click so that the hero's new place is
  // compared with where it was then.
  const Vector3 exit = car->transform().getChild(0)->position();
  level->click("GetOutCarButton");
  EXPECT_FALSE(session().inCar);
  EXPECT_TRUE(hero->activeSelf());
  EXPECT_FALSE(shown("Car Controls"));
  EXPECT_FALSE(shown("GetOutCarButton"));
  EXPECT_NEAR(Vector3::distance(hero->transform().position(), exit), 0, 0.01) << "at the exit point";
  EXPECT_TRUE(car->getComponent<RigidBody>()->isKinematic());
  EXPECT_EQ(car->transform().parent(), nullptr);
  // Another second of running shows that the empty car stays put, within a centimetre.
  frames(60);
  EXPECT_NEAR(Vector3::distance(car->transform().position(), stopped), 0, 0.01) << "left where it stopped";
}

TEST_F(DrivingScenarioTest, TrafficStopsForTheHeroInItsWayAndDrivesOnWhenHeStepsAside) {
  GameObject* traffic = level->find("Traffic 1");
  ASSERT_TRUE(traffic);
  auto* follower = traffic->getComponent<WaypointFollower>();
  // Ahead of the car in its lane, 12 m on.
  const Vector3 ahead = traffic->transform().position() + traffic->transform().forward() * 12;
  // Places him straight in the lane without walking, then gives the car three seconds to cover the
  // 12 m and stop less than 4 m from him.
  hero->transform().setPosition({ahead.x, 0.05f, ahead.z});
  frames(60 * 3);
  ASSERT_TRUE(follower->isPaused()) << "it met the hero";
  const Vector3 waiting = traffic->transform().position();
  EXPECT_LT(Vector3::distance(waiting, hero->transform().position()), 4);
  frames(60 * 3);
  EXPECT_NEAR(Vector3::distance(traffic->transform().position(), waiting), 0, 1e-4) << "waits as long as he stands";
  // Keeps his own z and moves 6 m in x, so he leaves the lane sideways.
  walkTo({ahead.x - 6, 0, hero->transform().position().z});
  frames(30);
  EXPECT_FALSE(follower->isPaused());
  // The car may start while he is still walking, so the walk's frames count towards these 2 m as
  // well as the 30 after it.
  EXPECT_GT(Vector3::distance(traffic->transform().position(), waiting), 2) << "and drives on from there";
}

}  // namespace
