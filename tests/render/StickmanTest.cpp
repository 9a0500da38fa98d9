/*
 * Checks that the figure a StickmanRenderer gives follows the pose of an Animator on its own
 * object or on a parent, and falls back to the rest pose when that animator is off. The fixture
 * gives an object a one-state running controller and steps the world, which is what moves the pose
 * on. figure() can then be read at any time, and it reflects a changed transform or a disabled
 * animator without another frame.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/render/StickmanRenderer.h"
#include "game/anim/StickmanSkeleton.h"

using namespace engine;
using namespace stickman;

namespace {

// One default state with no parameters and no transitions, so the animator plays this clip from
// the first frame on.
constexpr const char* kRunning = R"({"parameters": [], "layers": [{"name": "Base Layer", "defaultState": "Run",
  "states": [{"name": "Run", "clip": "run"}]}]})";

class StickmanTest : public testing::Test {
 protected:
  Animator& animate(GameObject& go) {
    auto& a = go.addComponent<Animator>();
    std::string error;
    // A failed load gives null and puts the reason in error, which the check below prints.
    auto c = AnimatorController::fromJson(nlohmann::json::parse(kRunning), "running", error);
    EXPECT_TRUE(c) << error;
    a.setController(c);
    return a;
  }
  // The fixed step makes the pose repeatable: 20 frames are a third of a second of the clip.
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.runFrame(1.0f / 60.0f);
  }
  // The largest distance between matching heads and rod ends, so 0 means the same figure. The loop
  // follows the rods of a, so b must have at least as many.
  static float maxDistance(const StickFigure& a, const StickFigure& b) {
    float d = (a.head - b.head).magnitude();
    for (size_t i = 0; i < a.rodCount; ++i)
      d = std::max({d, (a.rods[i].start - b.rods[i].start).magnitude(), (a.rods[i].end - b.rods[i].end).magnitude()});
    return d;
  }
  World world;
};

TEST_F(StickmanTest, RestPoseStandsOnTheGroundWithTheHeadOnTop) {
  StickFigure rest = StickFigure::restPose();
  EXPECT_EQ(rest.rodCount, 20u) << "sixteen bones, two collars, two hips";
  float lowest = 10, highest = -10;
  for (size_t i = 0; i < rest.rodCount; ++i) {
    lowest = std::min({lowest, rest.rods[i].start.y, rest.rods[i].end.y});
    highest = std::max({highest, rest.rods[i].start.y, rest.rods[i].end.y});
  }
  // The tolerance lets the lowest point lie between -0.02 and 0.08, close to the ground at 0.
  EXPECT_NEAR(lowest, 0.03f, 0.05f);
  EXPECT_GT(rest.head.y, highest);
  EXPECT_NEAR(rest.head.y, 1.66f, 0.02f);
}

TEST_F(StickmanTest, TheAnimatorsPoseIsWhatIsDrawn) {
  auto& go = world.createObject("Hero");
  auto& drawn = go.addComponent<StickmanRenderer>();
  Animator& animator = animate(go);
  frames(20);
  StickFigure f = drawn.figure();
  EXPECT_GT(maxDistance(f, StickFigure::restPose()), 0.05f) << "running limbs are not at rest";
  const Pose& pose = animator.localPose();
  // The head has a bone but no rod, so a bone that comes after it is found one place earlier among
  // the rods.
  EXPECT_EQ(f.rods[static_cast<size_t>(boneIndex(Bone::LowerLegL)) - 1].end, pose.end[static_cast<size_t>(boneIndex(Bone::LowerLegL))])
      << "rods follow the bones in order, the head left out";
  // No frame runs after the move, so the pose is unchanged and a difference could come only from
  // the object's position.
  go.transform().setPosition({5, 0, 5});
  EXPECT_LT(maxDistance(drawn.figure(), f), 1e-5f) << "the figure is in the object's own space";
}

TEST_F(StickmanTest, AnAnimatorOnAParentPosesAChildFigure) {
  auto& hero = world.createObject("Hero");
  hero.transform().setPosition({2, 0, 0});
  Animator& animator = animate(hero);
  auto& body = world.createObject("Body");
  body.transform().setParent(&hero.transform(), false);
  body.transform().setLocalPosition({0, 0.5f, 0});
  auto& drawn = body.addComponent<StickmanRenderer>();
  frames(12);
  StickFigure f = drawn.figure();
  Pose::Segment head = animator.localPose().segment(Bone::Head);
  // The head is drawn at the middle of its bone. The pose is in the hero's space and the body sits
  // 0.5 higher, so a head at 1.6 is expected at 1.1. The hero's own x = 2 plays no part, as both
  // share it.
  Vector3 expected = (head.start + head.end) * 0.5f - Vector3{0, 0.5f, 0};  // seen from half a unit up
  EXPECT_NEAR(f.head.x, expected.x, 1e-4f);
  EXPECT_NEAR(f.head.y, expected.y, 1e-4f);
  EXPECT_NEAR(f.head.z, expected.z, 1e-4f);
  animator.setEnabled(false);
  EXPECT_LT(maxDistance(drawn.figure(), StickFigure::restPose()), 1e-5f) << "a switched-off animator leaves the rest pose";
}

}  // namespace
