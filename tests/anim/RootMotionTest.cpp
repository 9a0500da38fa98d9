/*
 * Checks where an animator's root motion goes: onto the object, into deltaPosition and velocity
 * only, or to an enabled AnimatorMoveListener on the same object. The fixture loads one state that
 * blends idle, walk and run over Forward, and turns the object to face +x, so a clip's forward
 * speed, rootVelocity.z, appears as movement along world x. Expected values are computed from the
 * clips' own data, so changing a clip's speed or length does not by itself break a test.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimatorMoveListener.h"
#include "tests/anim/AnimTestSupport.h"

using namespace engine;
using animtest::AnimatorFixture;

namespace {

constexpr const char* kLocomotion = R"({
  "parameters": [{"name": "Forward", "type": "float"}],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "Grounded", "blend": {"parameter": "Forward", "children": [
      {"clip": "idle", "threshold": 0}, {"clip": "walk", "threshold": 0.5}, {"clip": "run", "threshold": 1}]}}]}]
})";

// Takes the animation's movement like the hero does: reads it, moves nothing.
class MoveHook : public Behaviour, public AnimatorMoveListener {
 public:
  // Must be set before the next frame runs, because OnAnimatorMove dereferences it without a
  // check.
  Animator* anim = nullptr;
  int calls = 0;
  Vector3 total;
  void OnAnimatorMove() override {
    ++calls;
    total += anim->deltaPosition();
  }
};

struct RootMotionTest : AnimatorFixture {
  void SetUp() override {
    use(kLocomotion);
    go.transform().setEulerAngles({0, 90, 0});  // facing +x
  }
  // Metres per second the blend moves at for weights w over the children.
  static float blendSpeed(std::initializer_list<std::pair<const char*, float>> w) {
    // A blend covers the weighted distance of its clips in their weighted length, which is not the
    // plain average of their speeds. With half of a 1 s clip at 2 m/s and half of a 2 s clip at 4
    // m/s, it moves 1 + 4 = 5 m in 1.5 s, about 3.33 m/s, not 3.
    float length = 0, metres = 0;
    for (auto [name, weight] : w) {
      const Clip* c = ClipLibrary::find(name);
      length += weight * c->length;
      metres += weight * c->rootVelocity.z * c->length;
    }
    return metres / length;
  }
};

TEST_F(RootMotionTest, AppliedToTheObjectWhenNothingTakesIt) {
  anim.applyRootMotion = true;
  anim.setFloat("Forward", 0.5f);
  frames(60);
  Vector3 p = go.transform().position();
  EXPECT_NEAR(p.x, ClipLibrary::find("walk")->rootVelocity.z, 1e-3f) << "one second of walking, along its facing";
  EXPECT_NEAR(p.z, 0, 1e-3f);
  EXPECT_NEAR(anim.velocity().x, ClipLibrary::find("walk")->rootVelocity.z, 1e-3f);
}

TEST_F(RootMotionTest, OnlyReportedWhenApplyRootMotionIsOff) {
  anim.applyRootMotion = false;
  anim.setFloat("Forward", 1);
  frames(30);
  EXPECT_EQ(go.transform().position(), Vector3::zero());
  // The delta is the step of a single frame, speed times kDt, and it is already turned into world
  // axes even though the object itself stays put.
  EXPECT_NEAR(anim.deltaPosition().x, ClipLibrary::find("run")->rootVelocity.z * kDt, 1e-4f);
}

TEST_F(RootMotionTest, HandedToTheHookInsteadOfApplied) {
  auto& hook = go.addComponent<MoveHook>();
  hook.anim = &anim;
  anim.applyRootMotion = true;
  anim.setFloat("Forward", 0.5f);
  frames(60);
  EXPECT_EQ(hook.calls, 60) << "once per frame";
  EXPECT_EQ(go.transform().position(), Vector3::zero()) << "the hook decides, the animator moves nothing";
  EXPECT_NEAR(hook.total.x, ClipLibrary::find("walk")->rootVelocity.z, 1e-3f);

  hook.setEnabled(false);  // a disabled hook takes nothing
  frames(60);
  EXPECT_EQ(hook.calls, 60);
  // One second's worth of movement, not two: the first 60 frames went to the hook and left the
  // object at the origin.
  EXPECT_NEAR(go.transform().position().x, ClipLibrary::find("walk")->rootVelocity.z, 1e-3f);
}

TEST_F(RootMotionTest, TheHookRunsAtTimeScaleZeroWithNoMovement) {
  auto& hook = go.addComponent<MoveHook>();
  hook.anim = &anim;
  anim.setFloat("Forward", 1);
  // Time stands still but frames go on, so the hook is still called in each one, with a zero step.
  world.clock().timeScale = 0;
  frames(10);
  EXPECT_EQ(hook.calls, 10);
  EXPECT_EQ(hook.total, Vector3::zero());
}

TEST_F(RootMotionTest, BlendsMixRootMotionByTheirWeights) {
  struct Case {
    float forward;
    float expected;
  };
  // Forward 0.25 is half-way from idle at 0 to walk at 0.5, which gives each a weight of 0.5. A
  // value past the last threshold, such as 3, holds at run and does not extrapolate.
  const Case cases[] = {
      {0, 0},
      {0.25f, blendSpeed({{"idle", 0.5f}, {"walk", 0.5f}})},
      {0.5f, blendSpeed({{"walk", 1}})},
      {0.75f, blendSpeed({{"walk", 0.5f}, {"run", 0.5f}})},
      {1, blendSpeed({{"run", 1}})},
      {3, blendSpeed({{"run", 1}})},
  };
  for (const Case& c : cases) {
    anim.setFloat("Forward", c.forward);
    frames(1);
    EXPECT_NEAR(anim.velocity().x, c.expected, 1e-3f) << "Forward " << c.forward;
  }
}

TEST_F(RootMotionTest, PlaybackSpeedScalesRootMotion) {
  anim.setFloat("Forward", 0.5f);
  anim.speed = 2;
  frames(1);
  EXPECT_NEAR(anim.velocity().x, 2 * ClipLibrary::find("walk")->rootVelocity.z, 1e-3f);
}

TEST_F(RootMotionTest, BlendChildrenShareOneCycle) {
  anim.setFloat("Forward", 0.75f);
  frames(1);
  auto info = anim.getCurrentAnimatorStateInfo(0);
  float walk = ClipLibrary::find("walk")->length, run = ClipLibrary::find("run")->length;
  EXPECT_NEAR(info.length, 0.5f * walk + 0.5f * run, 1e-5f);
  // The phase advances by the frame time over the blended length, so neither child runs at its own
  // pace.
  EXPECT_NEAR(info.normalizedTime, kDt / info.length, 1e-5f);
}

}  // namespace

namespace {

TEST_F(RootMotionTest, AHookAddedLaterTakesOverFromThatFrame) {
  anim.applyRootMotion = true;
  anim.setFloat("Forward", 0.5f);
  frames(30);
  Vector3 before = go.transform().position();
  EXPECT_GT(before.x, 0) << "applied while nothing takes it";
  auto& hook = go.addComponent<MoveHook>();
  hook.anim = &anim;
  // Thirty calls for thirty frames: the frame right after the hook is added is already handed
  // over, with no last step applied to the object.
  frames(30);
  EXPECT_EQ(hook.calls, 30);
  EXPECT_EQ(go.transform().position(), before);
}

}  // namespace
