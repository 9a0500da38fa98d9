// Whichever hero the level switches on gets in a parked car, drives off and gets out again
// through the HUD's shared buttons; the hero not chosen is never woken by them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/frontend/PlayerSelectionManger.h"
#include "game/session/Session.h"
#include "game/vehicles/myScript.h"
#include "sdk/vehicles/CarController.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"
#include "tests/scenarios/WalkHero.h"

using namespace engine;
using namespace leveltest;

namespace {

// Runs one drive from start to finish for hero 0 and again for hero 1. The constructor loads the
// level, picks the hero by the test parameter and lets ten frames settle. The test then walks that
// hero to a parked car, clicks the get-in button, drives on a scripted axis and clicks the get-out
// button. Each stage depends on the state left by the one before.
class EitherHeroDrivesTest : public FreshLaunch, public ::testing::WithParamInterface<int> {
 protected:
  EitherHeroDrivesTest() {
    storeValue("Mode", 0);
    level = std::make_unique<SceneLevel>(world);
    EXPECT_TRUE(level->errors.empty());
    session().playerNum = GetParam();
    hero = level->heroes.at(static_cast<size_t>(GetParam()));
    // 1 - GetParam() swaps the index: 0 gives hero 1, and 1 gives hero 0.
    other = level->heroes.at(static_cast<size_t>(1 - GetParam()));
    frames(10);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.runFrame(kFrame);
  }
  // The name must exist in the scene, because the lookup result is dereferenced directly.
  bool shown(const std::string& name) const { return level->find(name)->activeInHierarchy(); }
  void walkTo(Vector3 target) { scenario::walkHeroTo(world, *hero, target); }

  World world;
  std::unique_ptr<SceneLevel> level;
  GameObject* hero = nullptr;
  GameObject* other = nullptr;
};

TEST_P(EitherHeroDrivesTest, GetsInDrivesAndGetsOutAtTheExitPoint) {
  const std::string controls = "Controls Hero " + std::to_string(GetParam() + 1);
  ASSERT_TRUE(hero->activeInHierarchy());
  ASSERT_FALSE(other->activeInHierarchy());
  GameObject* car = level->find("Parked Car 1");
  ASSERT_TRUE(car);
  auto* controller = car->getComponent<CarController>();
  const Vector3 parked = car->transform().position();
  // Two metres from the car's centre along world x, whichever way the car faces.
  walkTo({parked.x - 2, 0, parked.z});
  ASSERT_TRUE(shown("GetInCarButton")) << "beside the car, the get-in button shows";

  level->click("GetInCarButton");
  ASSERT_TRUE(session().inCar);
  EXPECT_TRUE(shown("Car Controls"));
  EXPECT_FALSE(shown(controls));
  EXPECT_FALSE(hero->activeSelf());
  EXPECT_FALSE(other->activeSelf());
  EXPECT_TRUE(controller->enabled());

  // The axis is set once and holds through all 90 frames, so it has to be put back to 0 before
  // getting out.
  InputState::setAxis(InputSource::Script, "Vertical", 1);
  frames(90);
  InputState::setAxis(InputSource::Script, "Vertical", 0);
  EXPECT_GT(Vector3::distance(car->transform().position(), parked), 3) << "the car was driven";

  // Read after the drive and before the click, since the exit point is a child of the car and has
  // moved with it.
  const Vector3 exit = car->transform().getChild(0)->position();
  level->click("GetOutCarButton");
  EXPECT_FALSE(session().inCar);
  EXPECT_TRUE(hero->activeSelf());
  EXPECT_FALSE(other->activeSelf()) << "the hero not chosen stays switched off";
  EXPECT_TRUE(shown(controls)) << "the playing hero's own controls come back";
  EXPECT_FALSE(shown("Car Controls"));
  EXPECT_NEAR(Vector3::distance(hero->transform().position(), exit), 0, 0.01) << "at the exit point";
  EXPECT_TRUE(car->getComponent<RigidBody>()->isKinematic());
  EXPECT_FALSE(controller->enabled());
}

INSTANTIATE_TEST_SUITE_P(Heroes, EitherHeroDrivesTest, ::testing::Values(0, 1));

}  // namespace
