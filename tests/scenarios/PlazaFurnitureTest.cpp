// The furniture on the shipped level scene's squares stops what runs or drives into it: the hero
// pushed at a bench and at a kiosk, a car driven at a kiosk at full throttle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/session/Session.h"
#include "sdk/vehicles/CarController.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"
#include "tests/scenarios/WalkHero.h"

using namespace engine;
using namespace leveltest;

namespace {

constexpr float kHeroRadius = 0.4f;

/// A shape's box in the world (the squares' shapes are not turned): centre and half sizes.
struct Box {
  Vector3 centre, half;
};

class PlazaFurnitureTest : public FreshLaunch {
 protected:
  PlazaFurnitureTest() {
    storeValue("Mode", 0);
    level = std::make_unique<leveltest::SceneLevel>(world);
    EXPECT_TRUE(level->errors.empty());
    session().playerNum = 0;
    world.runFrame(kFrame);
    level->click("ObjectiveCross");
    hero = level->heroes.at(0);
    runSeconds(world, 0.3);
  }

  /// The visible shape `name` under the square `plaza` nearest to `near`.
  Box shape(const std::string& plaza, const std::string& name, Vector3 near) const {
    GameObject* square = level->find(plaza);
    EXPECT_NE(square, nullptr) << plaza;
    GameObject* best = nullptr;
    for (auto& go : world.objects())
      if (square && go->name() == name && go->transform().parent() == &square->transform() &&
          (!best ||
           Vector3::distance(go->transform().position(), near) < Vector3::distance(best->transform().position(), near)))
        best = go.get();
    EXPECT_NE(best, nullptr) << name << " on " << plaza;
    if (!best) return {};
    return {best->transform().position(), best->transform().lossyScale() * 0.5f};
  }

  World world;
  std::unique_ptr<leveltest::SceneLevel> level;
  GameObject* hero = nullptr;
};

TEST_F(PlazaFurnitureTest, TheHeroPushedAtABenchOrAKioskStopsAtItsFace) {
  struct Case {
    const char* what;
    const char* plaza;
    const char* shape;
    Vector3 start;         // on open ground in front of the shape
    float stickX, stickY;  // the camera looks along +z: the stick's up is +z, its right +x
  };
  const Case cases[] = {
      {"the south bench of the first square, from the south", "Plaza 1", "Plaza Bench Seat", {25, 0, 19}, 0, 1},
      {"the kiosk of the second square, from the west", "Plaza 2", "Kiosk", {44, 0, 15.1f}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector3 dir = Vector3{c.stickX, 0, c.stickY};
    const Box box = shape(c.plaza, c.shape, c.start + dir * 5);
    hero->transform().setPosition(c.start + Vector3{0, 0.05f, 0});
    hero->getComponent<RigidBody>()->setVelocity(Vector3::zero());
    runSeconds(world, 0.3);
    // The near face along the push, and how far the hero's front gets past it.
    const float face =
        Vector3::dot(box.centre, dir) - Vector3::dot(box.half, Vector3{std::fabs(dir.x), 0, std::fabs(dir.z)});
    float deepest = -1e9f;
    InputState::setAxis(InputSource::Script, "Horizontal", c.stickX);
    InputState::setAxis(InputSource::Script, "Vertical", c.stickY);
    for (int i = 0; i < 60 * 3; ++i) {
      world.runFrame(kFrame);
      deepest = std::max(deepest, Vector3::dot(hero->transform().position(), dir) + kHeroRadius - face);
    }
    InputState::setAxis(InputSource::Script, "Horizontal", 0);
    InputState::setAxis(InputSource::Script, "Vertical", 0);
    runSeconds(world, 0.3);
    EXPECT_GT(deepest, -0.3f) << "the hero ran up to it";
    EXPECT_LT(deepest, 0.1f) << "and not into it";
    EXPECT_LT(hero->transform().position().y, 0.3f) << "nor over it";
  }
}

TEST_F(PlazaFurnitureTest, ACarDrivenAtAKioskStopsAgainstIt) {
  GameObject* car = level->find("Parked Car 1");
  ASSERT_TRUE(car);
  // The car moved onto the square's open ground, pointing east at the kiosk 10 m away.
  const Box kiosk = shape("Plaza 2", "Kiosk", {49, 0, 15});
  const Vector3 at{kiosk.centre.x - 11, 0.75f, kiosk.centre.z};
  car->transform().setPosition(at);
  car->transform().setEulerAngles({0, 90, 0});
  hero->transform().setPosition({at.x, 0.05f, at.z + 2.2f});
  runSeconds(world, 0.3);
  scenario::walkHeroTo(world, *hero, {at.x, 0, at.z + 2});
  ASSERT_TRUE(level->find("GetInCarButton")->activeInHierarchy());
  level->click("GetInCarButton");
  ASSERT_TRUE(session().inCar);

  // The car's body (its root's box is the wider trigger round it).
  Transform* solid = car->transform().find("Solid");
  ASSERT_NE(solid, nullptr);
  const float halfLength = solid->gameObject().getComponent<BoxCollider>()->size().z * 0.5f;
  const float face = kiosk.centre.x - kiosk.half.x;
  float deepest = -1e9f, fastest = 0;
  InputState::setAxis(InputSource::Script, "Vertical", 1);
  for (int i = 0; i < 60 * 4; ++i) {
    world.runFrame(kFrame);
    // The front bumper's reach along the heading, wherever the car has turned to.
    const Vector3 nose = car->transform().position() + car->transform().forward() * halfLength;
    deepest = std::max(deepest, nose.x - face);
    fastest = std::max(fastest, car->getComponent<CarController>()->speed());
  }
  InputState::setAxis(InputSource::Script, "Vertical", 0);
  EXPECT_GT(fastest, 5) << "the car got going";
  EXPECT_GT(deepest, -0.5f) << "and reached the kiosk";
  EXPECT_LT(deepest, 0.3f) << "without driving into it";
  EXPECT_LT(car->transform().position().x, face) << "nor through it";
}

}  // namespace
