// The follow camera, the minimap camera and its zoom, and the two components that turn
// towards a "Target".
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/player/ZoomMap.h"
#include "game/player/arrowFollow.h"
#include "game/player/follow.h"
#include "game/player/lookAt.h"
#include "game/player/miniMapcam.h"
#include "tests/level/LevelTestSupport.h"

using namespace engine;
using namespace leveltest;

namespace {

// Checks each axis on its own, so a failure names the one that is off. The default tolerance suits
// positions and unit directions; the callers that read Euler angles back pass a wider 1e-3.
void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraFollowTest : public FreshLaunch {
 protected:
  // The world owns the object, so the returned reference is good only while that object lives
  // there. Without a tag argument the object's tag is left as created.
  GameObject& at(const char* name, Vector3 position, const char* tag = nullptr) {
    auto& go = world.createObject(name);
    go.transform().setPosition(position);
    if (tag) go.setTag(tag);
    return go;
  }
  World world;
};

TEST_F(CameraFollowTest, FollowKeepsTheOffsetMeasuredBeforeTheFirstFrameAndNeverTurns) {
  auto& hero = at("Hero", {2, 0, 3});
  auto& cam = at("Cam", {2, 6, -7});
  cam.transform().setEulerAngles({20, 0, 0});
  auto& f = cam.addComponent<follow>();
  f.player = &hero;
  // Moved before the first frame: the offset is measured at Start, from where things are then.
  hero.transform().setPosition({0, 0, 0});
  world.runFrame(kFrame);
  // With the hero at the origin the offset is the camera's own position, {2, 6, -7}. Measured when
  // the player was assigned, with the hero still at {2, 0, 3}, it would have been {0, 6, -10}.
  expectNear(f.measuredOffset(), {2, 6, -7});
  for (Vector3 p : {Vector3{10, 1, 5}, Vector3{-4, 0, 30}}) {
    hero.transform().setPosition(p);
    // The hero turns as well as moves, so a camera that copied its heading, or swung its offset
    // round with it, would fail the next two checks.
    hero.transform().setEulerAngles({0, 75, 0});
    world.runFrame(kFrame);
    // For p = {10, 1, 5} the camera must stand at {12, 7, -2}: the hero's height counts too,
    // unlike on the minimap.
    expectNear(cam.transform().position(), p + Vector3{2, 6, -7});
    expectNear(cam.transform().eulerAngles(), {20, 0, 0}, 1e-3f);
  }
}

TEST_F(CameraFollowTest, AMarkerThatFollowsNeverTurnsWithThePlayersLook) {
  auto& hero = at("Hero", {0, 0, 0});
  auto& marker = at("Marker", {0, 30, 0});
  marker.transform().setEulerAngles({90, 0, 0});
  auto& f = marker.addComponent<follow>();
  f.player = &hero;
  // Both look axes are held for 30 frames, so even a slow drift in yaw or tilt would add up and
  // show. The angles must stay exactly 0, hence the checks without a tolerance.
  InputState::setAxis(InputSource::Script, "Look X", 1);
  InputState::setAxis(InputSource::Script, "Look Drag Y", 0.3f);
  for (int i = 0; i < 30; ++i) world.runFrame(kFrame);
  hero.transform().setPosition({4, 0, -2});
  world.runFrame(kFrame);
  expectNear(marker.transform().position(), {4, 30, -2});
  expectNear(marker.transform().eulerAngles(), {90, 0, 0}, 1e-3f);
  EXPECT_EQ(f.yaw(), 0);
  EXPECT_EQ(f.tilt(), 0);
}

TEST_F(CameraFollowTest, FollowWithoutAPlayerStaysPut) {
  auto& cam = at("Cam", {1, 2, 3});
  cam.addComponent<follow>();
  world.runFrame(kFrame);
  expectNear(cam.transform().position(), {1, 2, 3});
}

TEST_F(CameraFollowTest, MinimapKeepsItsHeightAboveTheHeroAndTurnsWithItsHeading) {
  auto& hero = at("Hero", {0, 0, 0});
  // Starts well away from the hero in x and z, so the position check proves that those two come
  // from the hero while the height of 40 stays the camera's own.
  auto& cam = at("Minimap", {50, 40, 50});
  auto& mini = cam.addComponent<miniMapcam>();
  mini.player = &hero;
  struct Case {
    Vector3 hero;
    float yaw;
  };
  for (Case c : {Case{{3, 1.5f, -8}, 0}, Case{{-20, 4, 12}, 135}, Case{{7, 0, 7}, 270}}) {
    hero.transform().setPosition(c.hero);
    hero.transform().setEulerAngles({0, c.yaw, 0});
    world.runFrame(kFrame);
    expectNear(cam.transform().position(), {c.hero.x, 40, c.hero.z});
    expectNear(cam.transform().forward(), {0, -1, 0});
    // Looking straight down, the top of the map is where the hero faces.
    expectNear(cam.transform().up(), hero.transform().forward());
  }
}

TEST_F(CameraFollowTest, ZoomButtonsStepTheOrthographicSizeWithNoBounds) {
  auto& camGo = at("Minimap", {0, 40, 0});
  auto& camera = camGo.addComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 2;
  auto& zoom = camGo.addComponent<ZoomMap>();
  zoom.orthographic = &camera;
  // From 2, each step in takes off 1 and passes through 0 into negative sizes without stopping.
  // Six steps out from -2 then give 4.
  const float expected[] = {1, 0, -1, -2};
  for (float size : expected) {
    zoom.ZoomIn();
    EXPECT_FLOAT_EQ(camera.orthographicSize, size);
  }
  for (int i = 0; i < 6; ++i) zoom.ZoomOut();
  EXPECT_FLOAT_EQ(camera.orthographicSize, 4);
  ZoomMap unset;
  unset.ZoomIn();  // no camera: nothing to change, nothing breaks
}

TEST_F(CameraFollowTest, ArrowFacesTheFirstActiveTargetAndKeepsItsLastDirectionWhenNoneIsLeft) {
  auto& arrowGo = at("Arrow", {0, 2, 0});
  auto& pointer = arrowGo.addComponent<arrowFollow>();
  pointer.arrow = &arrowGo;
  auto& east = at("East", {10, 2, 0}, "Target");
  world.runFrame(kFrame);
  EXPECT_EQ(pointer.currentTarget(), &east);
  expectNear(arrowGo.transform().forward(), {1, 0, 0});

  // East is only switched off, not destroyed, so it still carries the tag; the pointer has to pass
  // over it to reach North.
  east.setActive(false);
  auto& north = at("North", {0, 2, 10}, "Target");
  world.runFrame(kFrame);
  EXPECT_EQ(pointer.currentTarget(), &north);
  expectNear(arrowGo.transform().forward(), {0, 0, 1});

  destroy(&north);
  // Two frames pass before the checks, so the test does not fix the exact frame in which the
  // pointer lets go of a destroyed target.
  world.runFrame(kFrame);
  world.runFrame(kFrame);
  EXPECT_EQ(pointer.currentTarget(), nullptr);
  expectNear(arrowGo.transform().forward(), {0, 0, 1});
}

TEST_F(CameraFollowTest, LookAtTakesATargetOnceAfterOneSecond) {
  auto& self = at("Looker", {0, 0, 0});
  auto& looker = self.addComponent<lookAt>();
  auto& first = at("First", {0, 0, -10}, "Target");
  // The tagged object is there from the start, yet at 0.9 s nothing may be taken. The next 0.2 s
  // crosses the one-second mark.
  runSeconds(world, 0.9);
  EXPECT_EQ(looker.target.get(), nullptr);
  expectNear(self.transform().forward(), {0, 0, 1});
  runSeconds(world, 0.2);
  EXPECT_EQ(looker.target.get(), &first);
  expectNear(self.transform().forward(), {0, 0, -1});

  // Defeated: the object stays turned as it was, and no other target is looked up.
  destroy(&first);
  at("Second", {10, 0, 0}, "Target");
  // A repeated lookup would find Second and turn the object to {1, 0, 0}.
  runSeconds(world, 2);
  EXPECT_EQ(looker.target.get(), nullptr);
  expectNear(self.transform().forward(), {0, 0, -1});
}

TEST_F(CameraFollowTest, LookAtWithNoTargetAfterOneSecondNeverTurns) {
  auto& self = at("Looker", {0, 0, 0});
  self.transform().setEulerAngles({0, 30, 0});
  const Vector3 facing = self.transform().forward();
  auto& looker = self.addComponent<lookAt>();
  // Runs past the single lookup while nothing is tagged, so Late arrives after the only chance to
  // be taken.
  runSeconds(world, 1.5);
  at("Late", {10, 0, 10}, "Target");
  runSeconds(world, 3);
  EXPECT_EQ(looker.target.get(), nullptr);
  expectNear(self.transform().forward(), facing);
}

TEST_F(CameraFollowTest, LookAtKeepsASceneTargetWhenNoneIsTaggedAtOneSecond) {
  auto& self = at("Looker", {0, 0, 0});
  // Fixed carries no tag, so the lookup at one second comes back empty and must not replace the
  // target already set.
  auto& fixed = at("Fixed", {-5, 0, 0});
  auto& looker = self.addComponent<lookAt>();
  looker.target = &fixed;
  runSeconds(world, 1.5);
  EXPECT_EQ(looker.target.get(), &fixed);
  expectNear(self.transform().forward(), {-1, 0, 0});
}

}  // namespace
