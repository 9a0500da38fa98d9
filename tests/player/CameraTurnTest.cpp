// The follow camera of the shipped level scene turned by the player's look: the stick stays
// relative to the turned view, an untouched view is the placed offset, a building between the
// camera and the hero brings the camera in front of it, and only a drag on free screen looks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/window/WindowInput.h"
#include "game/player/CameraClearance.h"
#include "game/player/RaycastHitting.h"
#include "game/player/follow.h"
#include "game/session/Session.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"

using namespace engine;
using namespace leveltest;

namespace {

Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }

float degreesBetween(Vector3 a, Vector3 b) { return Vector3::angle(a, b); }

class CameraTurnTest : public FreshLaunch {
 protected:
  CameraTurnTest() : level(world) {}
  ~CameraTurnTest() override { Screen::setSize(1080, 1920); }

  void start() {
    ASSERT_TRUE(level.errors.empty());
    session().playerNum = 0;
    world.runFrame(kFrame);
    level.click("ObjectiveCross");
    hero = level.heroes.at(0);
    ASSERT_TRUE(hero->activeInHierarchy());
    camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    view = camera->getComponent<follow>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->player.get(), hero);
    runSeconds(world, 0.5);
  }
  void axis(const char* name, float value) { InputState::setAxis(InputSource::Script, name, value); }
  void stick(float h, float v) {
    axis("Horizontal", h);
    axis("Vertical", v);
  }
  void teleport(Vector3 p) {
    hero->transform().setPosition(p);
    if (auto* body = hero->getComponent<RigidBody>()) body->setVelocity({});
  }
  Vector3 heroAt() const { return hero->transform().position(); }
  Vector3 camAt() const { return camera->transform().position(); }
  Vector3 pivot() const { return heroAt() + Vector3::up() * view->pivotHeight; }
  // Whether a building stands on the line from the camera to the hero's chest.
  bool heroHidden() const {
    const Vector3 way = pivot() - camAt();
    return Physics::raycast(camAt(), way.normalized(), way.magnitude(), kCameraObstacles,
                            QueryTriggerInteraction::Ignore);
  }

  World world;
  SceneLevel level;
  GameObject* hero = nullptr;
  Camera* camera = nullptr;
  follow* view = nullptr;
};

TEST_F(CameraTurnTest, UntouchedTheViewIsThePlacedOffsetWhileTheHeroRuns) {
  start();
  const Vector3 offset = view->measuredOffset();
  const Quaternion placed = camera->transform().rotation();
  stick(0.4f, 1);
  for (int i = 0; i < 90; ++i) {
    world.runFrame(kFrame);
    const Vector3 want = heroAt() + offset;
    ASSERT_NEAR(camAt().x, want.x, 1e-4f) << "frame " << i;
    ASSERT_NEAR(camAt().y, want.y, 1e-4f) << "frame " << i;
    ASSERT_NEAR(camAt().z, want.z, 1e-4f) << "frame " << i;
    ASSERT_GT(Quaternion::dot(camera->transform().rotation(), placed), 1 - 1e-6f) << "frame " << i;
  }
  EXPECT_EQ(view->yaw(), 0);
  EXPECT_EQ(view->tilt(), 0);
}

TEST_F(CameraTurnTest, AfterATurnTheStickUpRunsAwayFromTheCamera) {
  struct Case {
    const char* what;
    const char* axis;
    float value;
    int frames;
    float yaw;  // expected turn, degrees
  };
  const Case cases[] = {
      {"the pad's stick a quarter turn right", "Look X", 1, 36, 90},
      {"the pad's stick half round to the left", "Look X", -1, 72, -180},
      {"a drag a fifth of the screen to the right", "Look Drag X", 0.2f, 1, 44},
  };
  start();
  const Vector3 home = heroAt();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    teleport(home);
    stick(0, 0);
    view->turn(-view->yaw(), -view->tilt());
    runSeconds(world, 0.3);
    axis(c.axis, c.value);
    for (int i = 0; i < c.frames; ++i) world.runFrame(kFrame);
    axis(c.axis, 0);
    world.runFrame(kFrame);
    EXPECT_NEAR(std::remainder(view->yaw() - c.yaw, 360.0f), 0, 0.5f);

    // The hero stays where it was on screen, and the camera stays behind it.
    const Vector3 onScreen = camera->worldToScreenPoint(heroAt());
    EXPECT_NEAR(onScreen.x, Screen::width() / 2.0f, 4);
    const Vector3 ahead = flat(camera->transform().forward()).normalized();
    EXPECT_GT(Vector3::dot(flat(heroAt() - camAt()), ahead), 5);

    const Vector3 from = heroAt();
    const float before = Vector3::distance(flat(from), flat(camAt()));
    stick(0, 1);
    runSeconds(world, 1.5);
    const Vector3 ran = flat(heroAt() - from);
    EXPECT_GT(ran.magnitude(), 3) << "the hero ran";
    EXPECT_LT(degreesBetween(ran, ahead), 8) << "straight away from the turned camera";
    EXPECT_GT(Vector3::distance(flat(heroAt()), flat(camAt())), before - 0.5f)
        << "the camera follows at its distance, it does not come round in front";
  }
}

TEST_F(CameraTurnTest, TheTiltStaysInItsRangeAndTheHeroOnScreen) {
  start();
  struct Case {
    float lookY;  // held for two seconds
    float tilt;
  };
  for (Case c : {Case{1, view->lowestTilt}, Case{-1, view->highestTilt}}) {
    SCOPED_TRACE(c.lookY);
    axis("Look Y", c.lookY);
    runSeconds(world, 2);
    axis("Look Y", 0);
    world.runFrame(kFrame);
    EXPECT_EQ(view->tilt(), c.tilt);
    const Vector3 onScreen = camera->worldToScreenPoint(heroAt());
    EXPECT_NEAR(onScreen.x, Screen::width() / 2.0f, 4);
    EXPECT_GT(onScreen.y, Screen::height() * 0.2f);
    EXPECT_LT(onScreen.y, Screen::height() * 0.8f);
    EXPECT_GT(camAt().y, heroAt().y + 1) << "never down in the street";
  }
}

TEST_F(CameraTurnTest, ABuildingBetweenTheCameraAndTheHeroBringsTheCameraInFrontOfIt) {
  start();
  GameObject* building = level.find("Building 2");
  ASSERT_NE(building, nullptr);
  const Vector3 centre = building->transform().position();
  const Vector3 size = building->transform().lossyScale();
  const float northFace = centre.z + size.z / 2;
  // Two metres north of the building's face: the camera's place behind the hero is inside it.
  teleport({centre.x, 0.05f, northFace + 2});
  world.runFrame(kFrame);
  const Vector3 wanted = heroAt() + view->measuredOffset();
  ASSERT_LT(wanted.z, northFace) << "the placed offset would be inside the building";
  for (int i = 0; i < 30; ++i) {
    world.runFrame(kFrame);
    ASSERT_FALSE(heroHidden()) << "frame " << i;
    ASSERT_GT(camAt().z, northFace) << "on the hero's side of the wall, frame " << i;
  }
  EXPECT_LT(view->distance(), view->openDistance() / 2);
  const Vector3 onScreen = camera->worldToScreenPoint(heroAt());
  EXPECT_NEAR(onScreen.x, Screen::width() / 2.0f, 4);
  EXPECT_GT(onScreen.z, 0) << "in front of the camera";

  // Backed against the wall, the camera keeps a body's length of view rather than stand
  // inside the hero; the wall it stands in is not drawn from behind.
  teleport({centre.x, 0.05f, northFace + 0.45f});
  runSeconds(world, 0.2);
  EXPECT_NEAR(view->distance(), kCameraNearest, 1e-3f);

  // Turned away from the wall the view is open again and the camera goes back out.
  axis("Look X", 1);
  runSeconds(world, 1.2);  // half round
  axis("Look X", 0);
  runSeconds(world, 2.5);
  EXPECT_NEAR(view->distance(), view->openDistance(), 1e-3f);
  EXPECT_FALSE(heroHidden());
}

TEST_F(CameraTurnTest, AnEnemyBetweenTheCameraAndTheHeroLiftsTheCameraToLookOverIt) {
  start();
  // One of each kind of body: a stickman's trigger capsule and a melee enemy's solid one.
  std::vector<GameObject*> kinds;
  for (bool trigger : {true, false})
    for (GameObject* t : world.findGameObjectsWithTag("Target"))
      if (auto* body = t->getComponent<CapsuleCollider>(); body && body->isTrigger() == trigger) {
        kinds.push_back(t);
        break;
      }
  ASSERT_EQ(kinds.size(), 2u) << "the first level has both kinds of enemy";
  const Vector3 open = heroAt();
  const Vector3 offset = view->measuredOffset();
  for (float behind : {1.0f, 2.0f}) {
    for (GameObject* enemy : kinds) {
      SCOPED_TRACE(enemy->name() + " " + std::to_string(behind) + " m behind");
      teleport(open);
      runSeconds(world, 0.6);
      ASSERT_EQ(view->lift(), 0);
      for (int i = 0; i < 30; ++i) {
        // Between the camera and the hero, on the camera's side.
        enemy->transform().setPosition(heroAt() + flat(camAt() - heroAt()).normalized() * behind);
        world.runFrame(kFrame);
      }
      EXPECT_GT(view->lift(), 5);
      EXPECT_NEAR(view->distance(), view->openDistance(), 1e-3f) << "it rises, it does not come in";
      EXPECT_GT(camAt().y, heroAt().y + offset.y + 0.5f);
      // Nothing of the enemy's body on the lines to the hero's chest and hips.
      for (float height : {1.2f, 0.6f}) {
        const Vector3 part = heroAt() + Vector3::up() * height;
        const Vector3 way = part - camAt();
        for (const RaycastHit& hit :
             Physics::raycastAll(camAt(), way.normalized(), way.magnitude(), PhysicsLayers::kDefaultRaycast,
                                 QueryTriggerInteraction::Collide))
          EXPECT_NE(hit.transform() ? &hit.transform()->gameObject() : nullptr, enemy) << "at " << height << " m";
      }
      const Vector3 onScreen = camera->worldToScreenPoint(heroAt());
      EXPECT_NEAR(onScreen.x, Screen::width() / 2.0f, 4);
      EXPECT_GT(onScreen.y, 0);
      EXPECT_LT(onScreen.y, Screen::height());
      // Gone from between, the camera comes back down to its place.
      enemy->transform().setPosition(heroAt() + Vector3{30, 0, 30});
      runSeconds(world, 1);
      EXPECT_EQ(view->lift(), 0);
      EXPECT_NEAR(Vector3::distance(camAt(), heroAt() + offset), 0, 1e-4f);
    }
  }
}

TEST_F(CameraTurnTest, TheFlightCameraKeepsOutOfTheBuildingBehindTheHero) {
  start();
  GameObject* behind = level.find("Building 4");
  GameObject* ahead = level.find("Building 2");
  ASSERT_NE(behind, nullptr);
  ASSERT_NE(ahead, nullptr);
  const float backWall = behind->transform().position().z + behind->transform().lossyScale().z / 2;
  // Three metres in front of one building, facing the next one up the street.
  teleport({behind->transform().position().x, 0.05f, backWall + 3});
  hero->transform().setRotation(Quaternion::identity());
  runSeconds(world, 0.3);
  auto* flight = hero->getComponentInChildren<RaycastHitting>(true);
  ASSERT_NE(flight, nullptr);
  GameObject* flightCam = flight->cameraNew.get();
  ASSERT_NE(flightCam, nullptr);
  const Vector3 place = flightCam->transform().localPosition();
  ASSERT_LT(backWall + 3 + place.z, backWall) << "its place behind the hero is inside the building";

  flight->Shoot();
  ASSERT_TRUE(flight->a) << "the next building up the street is in the aim";
  bool cameOut = false;
  for (int i = 0; i < 60 && flight->a; ++i) {
    world.runFrame(kFrame);
    ASSERT_TRUE(flightCam->activeInHierarchy());
    const Vector3 at = flightCam->transform().position();
    ASSERT_GT(at.z, backWall) << "frame " << i;
    const Vector3 chest = heroAt() + Vector3::up() * 1.2f;
    const Vector3 way = chest - at;
    ASSERT_FALSE(
        Physics::raycast(at, way.normalized(), way.magnitude(), kCameraObstacles, QueryTriggerInteraction::Ignore))
        << "frame " << i;
    cameOut = cameOut || Vector3::distance(at, hero->transform().transformPoint(place)) < 1e-3f;
  }
  EXPECT_TRUE(cameOut) << "once clear of the wall it is back at its place";
}

// Fingers and the mouse through the window's input, as a phone delivers them.
class CameraDragTest : public CameraTurnTest {
 protected:
  void SetUp() override {
    window = &world.service<WindowInput>();
    start();
  }
  void pointer(DeviceEvent::Kind kind, Vector2 at, int64_t id) {
    DeviceEvent e;
    e.kind = kind;
    e.position = at;
    e.pointer = id;
    window->queue(e);
  }
  // A drag of `by` pixels in ten steps, one a frame.
  void drag(Vector2 from, Vector2 by, int64_t id, bool lift = true) {
    pointer(DeviceEvent::Kind::PointerDown, from, id);
    world.runFrame(kFrame);
    for (int i = 1; i <= 10; ++i) {
      pointer(DeviceEvent::Kind::PointerMove, from + by * (i / 10.0f), id);
      world.runFrame(kFrame);
    }
    if (lift) pointer(DeviceEvent::Kind::PointerUp, from + by, id);
    world.runFrame(kFrame);
  }
  Vector2 centreOf(const char* name) {
    GameObject* go = level.find(name);
    EXPECT_NE(go, nullptr) << name;
    if (!go) return {};
    Rect r = go->getComponent<RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  WindowInput* window = nullptr;
};

TEST_F(CameraDragTest, ADragThatStartsOnAControlNeverTurnsTheView) {
  for (const char* control : {"Punch", "Jump", "FlightButton", "Joystick Area"}) {
    SCOPED_TRACE(control);
    drag(centreOf(control), {-500, -300}, 3);
    EXPECT_EQ(view->yaw(), 0);
    EXPECT_EQ(view->tilt(), 0);
  }
  // The same drag from the middle of the screen turns it: right and up, so the view turns
  // right and looks up (the camera comes lower).
  const Vector2 middle{Screen::width() / 2.0f, Screen::height() / 2.0f};
  drag(middle, {300, -100}, 3);
  EXPECT_NEAR(view->yaw(), 300.0f / Screen::height() * view->dragTurn, 0.5f);
  EXPECT_NEAR(view->tilt(), -100.0f / Screen::height() * view->dragTurn, 0.5f);
}

TEST_F(CameraDragTest, OneThumbHoldsTheStickWhileTheOtherLooksRound) {
  const Vector2 stickAt = centreOf("Joystick Area");
  pointer(DeviceEvent::Kind::PointerDown, stickAt, 1);
  pointer(DeviceEvent::Kind::PointerMove, stickAt + Vector2{0, -150}, 1);  // pushed up
  world.runFrame(kFrame);
  ASSERT_GT(Input::getAxis("Vertical"), 0.5f);
  const Vector2 middle{Screen::width() / 2.0f, Screen::height() / 2.0f};
  drag(middle, {-400, 0}, 2);
  EXPECT_NEAR(view->yaw(), -400.0f / Screen::height() * view->dragTurn, 0.5f);
  EXPECT_GT(Input::getAxis("Vertical"), 0.5f) << "the stick's finger still holds it";
  // A third finger on free screen while the second looks does nothing more.
  pointer(DeviceEvent::Kind::PointerDown, middle, 2);
  pointer(DeviceEvent::Kind::PointerDown, middle + Vector2{0, 200}, 4);
  world.runFrame(kFrame);
  const float yaw = view->yaw();
  pointer(DeviceEvent::Kind::PointerMove, middle + Vector2{300, 200}, 4);
  world.runFrame(kFrame);
  EXPECT_EQ(view->yaw(), yaw);
  pointer(DeviceEvent::Kind::PointerUp, middle, 2);
  pointer(DeviceEvent::Kind::PointerUp, middle + Vector2{300, 200}, 4);
  pointer(DeviceEvent::Kind::PointerUp, stickAt, 1);
  world.runFrame(kFrame);
  EXPECT_EQ(Input::getAxis("Look Drag X"), 0);
}

}  // namespace
