// The flight to a point on layer 9 and the rope's line.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/LineRenderer.h"
#include "game/player/RaycastHitting.h"
#include "game/player/lineRanderer.h"
#include "tests/player/HeroRig.h"

using namespace engine;
using namespace herotest;

namespace {

// Hangs the aim 1.6 m above the hero's feet as its child, wires it to the hero, the flight camera
// and the animator, and lets the hero settle. Tests then put up a wall, run a frame and shoot, so
// the ray starts at a known height and meets the wall at a known distance. The flight camera
// starts switched off, so an active camera means that a flight switched it on.
class HeroFlightTest : public leveltest::FreshLaunch {
 protected:
  HeroFlightTest() : rig(world) {
    auto& aimObject = world.createObject("Aim");
    aimObject.transform().setParent(&rig.hero->transform(), false);
    aimObject.transform().setLocalPosition({0, 1.6f, 0});
    cameraNew = &world.createObject("FlightCamera");
    cameraNew->setActive(false);
    aim = &aimObject.addComponent<RaycastHitting>();
    aim->player = rig.hero;
    aim->cameraNew = cameraNew;
    aim->anim = rig.hero->getComponent<Animator>();
    rig.settle();
  }
  Animator& animator() { return *rig.hero->getComponent<Animator>(); }
  /// A wall ahead of the hero whose near face is 20 m away.
  GameObject& wall(int layer) { return box(world, "Wall", {0, 5, 21}, {10, 10, 2}, layer); }

  World world;
  HeroRig rig;
  GameObject* cameraNew = nullptr;
  RaycastHitting* aim = nullptr;
};

// Two misses: a shot with nothing to hit, then one at a wall on layer 0. In neither case may the
// camera come on or the hero drift forward.
TEST_F(HeroFlightTest, AimsAtTheSkyOrAtOtherLayersStartNoFlight) {
  aim->Shoot();
  EXPECT_FALSE(aim->a);
  wall(0);
  rig.frame();
  aim->Shoot();
  rig.frame();
  EXPECT_FALSE(aim->a);
  EXPECT_FALSE(cameraNew->activeSelf());
  EXPECT_NEAR(rig.position().z, 0, 0.05);
}

TEST_F(HeroFlightTest, AFlightApproachesTheHitPointWithItsCameraAndAnimation) {
  wall(9);
  rig.frame();
  aim->Shootit();
  ASSERT_TRUE(aim->a);
  EXPECT_NEAR(aim->flightTarget().z, 20, 1e-3);
  const float before = rig.position().z;
  rig.frame();
  // About 3.3 % of the way in a frame at 60 frames per second.
  EXPECT_NEAR(rig.position().z - before, (20 - before) * 2 * kFrame, 0.3);
  EXPECT_TRUE(cameraNew->activeSelf());
  EXPECT_TRUE(animator().getBool("Fly"));
  EXPECT_TRUE(animator().getCurrentAnimatorStateInfo(0).isName("Vemo"));
  // The hero stands still to within rounding; a drift of a micrometre may print as -0.00.
  EXPECT_TRUE(log.has("(0.00, 1.60, 20.00)") || log.has("(-0.00, 1.60, 20.00)"));
}

TEST_F(HeroFlightTest, AFlightEndsThreeSecondsAfterItsFirstFrame) {
  wall(9);
  rig.frame();
  aim->Shoot();
  // 2.95 s and then 3.05 s bracket the end. The margin leaves room for the clock starting with the
  // first frame of the flight and not with the call to Shoot().
  rig.run(2.95);
  EXPECT_TRUE(aim->a);
  rig.run(0.1);
  EXPECT_FALSE(aim->a);
  EXPECT_FALSE(cameraNew->activeSelf());
  EXPECT_FALSE(animator().getBool("Fly"));
}

// The first flight still has end calls due after it is over. A second shot about 3.55 s after the
// first therefore lasts no more than two frames instead of three seconds.
TEST_F(HeroFlightTest, ASecondFlightSoonAfterIsCutShortByTheFirstsLateCalls) {
  wall(9);
  rig.frame();
  aim->Shoot();
  rig.run(3.05);
  ASSERT_FALSE(aim->a);
  rig.run(0.5);
  // Back at the start, so the second flight has the whole way to go and cannot end by arriving.
  rig.hero->transform().setPosition({0, 0, 0});
  aim->Shoot();
  ASSERT_TRUE(aim->a);
  rig.frame();
  rig.frame();
  EXPECT_FALSE(aim->a);
  EXPECT_FALSE(cameraNew->activeSelf());
}

TEST_F(HeroFlightTest, ReachingThePointEndsTheFlightAtOnce) {
  wall(9);
  rig.frame();
  rig.body->setIsKinematic(true);  // nothing but the flight moves the hero
  aim->Shoot();
  const Vector3 spot = aim->flightTarget();
  // Puts the hero on the target directly, so the end comes from arriving and not from the
  // three-second limit.
  rig.hero->transform().setPosition(spot);
  rig.frame();
  EXPECT_FALSE(aim->a);
  EXPECT_FALSE(cameraNew->activeSelf());
}

// Stretches a two-point line from a hand at the origin to an anchor 12 m above it, so the length
// drawn can be read straight from the y of the second point.
class RopeLineTest : public leveltest::FreshLaunch {
 protected:
  RopeLineTest() {
    hand = &world.createObject("Hand");
    anchor = &world.createObject("Anchor");
    anchor->transform().setPosition({0, 12, 0});
    ropeObject = &world.createObject("Rope");
    line = &ropeObject->addComponent<LineRenderer>();
    // The line needs both points before the rope writes to them.
    line->setPositionCount(2);
    rope = &ropeObject->addComponent<lineRanderer>();
    rope->origan = hand;
    rope->Destination = anchor;
  }

  World world;
  GameObject* hand = nullptr;
  GameObject* anchor = nullptr;
  GameObject* ropeObject = nullptr;
  LineRenderer* line = nullptr;
  lineRanderer* rope = nullptr;
};

// Growth is one sixtieth of the length per frame: 12 / 60 = 0.2 m after one, 6 m after thirty. The
// last loop runs on to seventy frames to show that the length stops at 12.
TEST_F(RopeLineTest, GrowsPerFrameAndIsFullAfterSixtyFrames) {
  world.runFrame(kFrame);
  EXPECT_FLOAT_EQ(line->startWidth, 0.45f);
  EXPECT_FLOAT_EQ(line->endWidth, 0.45f);
  EXPECT_NEAR(line->getPosition(1).y, 12.0f / 60, 1e-4);
  for (int i = 1; i < 30; ++i) world.runFrame(0.5f);  // per frame, whatever the frame time
  EXPECT_NEAR(line->getPosition(1).y, 6, 1e-3);
  for (int i = 30; i < 70; ++i) world.runFrame(kFrame);
  EXPECT_NEAR(line->getPosition(1).y, 12, 1e-3);
}

TEST_F(RopeLineTest, TheStartStaysWhereItWasAndTheEndFollowsTheHand) {
  world.runFrame(kFrame);
  hand->transform().setPosition({3, 0, 0});
  world.runFrame(kFrame);
  EXPECT_NEAR(line->getPosition(0).x, 0, 1e-5);
  // The length grows from the distance measured at the start (12 m), along the current direction.
  const Vector3 towards = (Vector3{0, 12, 0} - Vector3{3, 0, 0}).normalized();
  // The hand is now about 12.37 m from the anchor, but the second frame still gives 12 x 2 / 60 =
  // 0.4 m. Along the new direction the end lies near (2.90, 0.39).
  const Vector3 expected = Vector3{3, 0, 0} + towards * (12 * 2.0f / 60);
  EXPECT_NEAR(line->getPosition(1).x, expected.x, 1e-4);
  EXPECT_NEAR(line->getPosition(1).y, expected.y, 1e-4);
}

// Switching the rope off does not reset its progress, so the next swing starts at full length.
// Progress goes on counting past 1 while the drawn length stays at 12.
TEST_F(RopeLineTest, ALaterSwingShowsTheWholeRopeAtOnce) {
  for (int i = 0; i < 60; ++i) world.runFrame(kFrame);
  ropeObject->setActive(false);
  for (int i = 0; i < 10; ++i) world.runFrame(kFrame);
  ropeObject->setActive(true);
  world.runFrame(kFrame);
  EXPECT_NEAR(line->getPosition(1).y, 12, 1e-3);
  EXPECT_GT(rope->progress(), 1);
}

// The hero walked on between two swings: the second rope starts at the hand, not where the first
// one was thrown, and again stays there for the swing.
TEST_F(RopeLineTest, ALaterSwingStartsAtTheHandWhereItIsThen) {
  for (int i = 0; i < 60; ++i) world.runFrame(kFrame);
  ropeObject->setActive(false);
  hand->transform().setPosition({40, 1.5f, -20});
  anchor->transform().setPosition({40, 13.5f, -20});
  world.runFrame(kFrame);
  ropeObject->setActive(true);
  world.runFrame(kFrame);
  EXPECT_NEAR(Vector3::distance(line->getPosition(0), {40, 1.5f, -20}), 0, 1e-4);
  hand->transform().setPosition({40, 4, -20});
  world.runFrame(kFrame);
  EXPECT_NEAR(Vector3::distance(line->getPosition(0), {40, 1.5f, -20}), 0, 1e-4);
  EXPECT_NEAR(Vector3::distance(line->getPosition(1), {40, 16, -20}), 0, 1e-3);
}

// A rope whose ends are not set still starts with its own widths, not the line's defaults.
TEST_F(RopeLineTest, WithAnEndMissingTheWidthsAreStillSet) {
  for (bool handMissing : {true, false}) {
    SCOPED_TRACE(handMissing ? "no hand" : "no anchor");
    auto& go = world.createObject("Loose Rope");
    auto& loose = go.addComponent<LineRenderer>();
    loose.startWidth = loose.endWidth = 1;
    auto& r = go.addComponent<lineRanderer>();
    (handMissing ? r.Destination : r.origan) = anchor;
    world.runFrame(kFrame);
    EXPECT_FLOAT_EQ(loose.startWidth, 0.45f);
    EXPECT_FLOAT_EQ(loose.endWidth, 0.45f);
  }
}

}  // namespace
