/*
 * Checks the stickman's skeleton, its clips and the poses an animator builds from them. A clip
 * fills a LocalPose with angles per bone, and Pose::solve() turns those into joint positions and
 * rotations. The animator tests load a small controller from JSON, step frames, then rebuild the
 * expected pose by hand from the same clips at the phase the animator reports, and compare the
 * bone ends. Where only the outcome matters, the height of the head tells standing from lying.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/anim/StickmanSkeleton.h"
#include "tests/anim/AnimTestSupport.h"

using namespace engine;
using namespace stickman;
using animtest::AnimatorFixture;

namespace {

// The name must be that of a registered clip, as the result of find() is used unchecked. The phase
// runs from 0 at the start of the clip to 1 at its end.
LocalPose sampleClip(const char* name, float phase) {
  LocalPose p;
  ClipLibrary::find(name)->sample(phase, p);
  return p;
}

// Compares the angles before solving, so a difference is reported at the bone that causes it and
// not at those hanging from it.
void expectSameAngles(const LocalPose& a, const LocalPose& b, float tol, const char* what) {
  for (int i = 0; i < kBoneCount; ++i) {
    EXPECT_NEAR(a.angles[i].x, b.angles[i].x, tol) << what << " bone " << Skeleton::bone(i).name;
    EXPECT_NEAR(a.angles[i].y, b.angles[i].y, tol) << what << " bone " << Skeleton::bone(i).name;
    EXPECT_NEAR(a.angles[i].z, b.angles[i].z, tol) << what << " bone " << Skeleton::bone(i).name;
  }
}

TEST(Skeleton, RestPoseStandsOnTheOrigin) {
  Pose rest = Pose::solve(LocalPose{});
  EXPECT_NEAR(rest.segment(Bone::Head).end.y, 1.77f, 1e-4f);
  EXPECT_NEAR(rest.segment(Bone::FootL).end.y, 0.03f, 1e-4f);
  EXPECT_LT(rest.start[boneIndex(Bone::UpperArmL)].x, 0) << "left is -x for a character facing +z";
  EXPECT_GT(rest.end[boneIndex(Bone::FootR)].z, rest.start[boneIndex(Bone::FootR)].z) << "toes point forward";
  // Starts at 1 because bone 0 is the root and has no parent to compare.
  for (int i = 1; i < kBoneCount; ++i) {
    int parent = Skeleton::bone(i).parent;
    ASSERT_LT(parent, i) << "parents come first";
    EXPECT_EQ(Skeleton::find(Skeleton::bone(i).name), i);
    // Mirroring twice must lead back to the same bone, for paired bones and for those in the
    // middle alike.
    EXPECT_EQ(Skeleton::mirror(Skeleton::mirror(i)), i);
  }
}

TEST(Skeleton, NegativeXSwingsALegForward) {
  LocalPose p;
  p.set(Bone::UpperLegR, -45);
  Pose solved = Pose::solve(p);
  EXPECT_GT(solved.end[boneIndex(Bone::UpperLegR)].z, 0.2f);
}

// The hero's jump leg reads the run cycle: the legs must cross at 0.3 and 0.8 (0 and 0.5 after
// its 0.2 offset) and the right leg lead between 0.8 and 0.3.
TEST(Clips, LocomotionLegsCrossWhereTheHeroExpects) {
  for (const char* name : {"walk", "run", "crouch"}) {
    for (float crossing : {0.3f, 0.8f}) {
      LocalPose p = sampleClip(name, crossing);
      EXPECT_NEAR(p.angles[boneIndex(Bone::UpperLegL)].x, p.angles[boneIndex(Bone::UpperLegR)].x, 0.01f)
          << name << " at " << crossing;
    }
    // All three lie in the stretch that runs from 0.8 through the end of the cycle to 0.3. The leg
    // ahead has the smaller x angle, since negative x swings a leg forward.
    for (float rightAhead : {0.9f, 0.05f, 0.25f}) {
      LocalPose p = sampleClip(name, rightAhead);
      EXPECT_LT(p.angles[boneIndex(Bone::UpperLegR)].x, p.angles[boneIndex(Bone::UpperLegL)].x)
          << name << " at " << rightAhead;
    }
    // 0.55 lies between the crossings at 0.3 and 0.8, where the left leg leads and the comparison
    // turns round.
    LocalPose p = sampleClip(name, 0.55f);
    EXPECT_GT(p.angles[boneIndex(Bone::UpperLegR)].x, p.angles[boneIndex(Bone::UpperLegL)].x) << name;
  }
}

TEST(Clips, EveryClipGivesAFinitePoseOverItsCycle) {
  for (const Clip& c : ClipLibrary::all()) {
    EXPECT_GT(c.length, 0) << c.name;
    // Adding 0.05 in floats gathers rounding error, so the last sample may fall one step short of
    // 1.
    for (float ph = 0; ph <= 1.0f; ph += 0.05f) {
      LocalPose p;
      c.sample(ph, p);
      Pose solved = Pose::solve(p);
      for (int i = 0; i < kBoneCount; ++i)
        ASSERT_TRUE(std::isfinite(solved.end[i].x) && std::isfinite(solved.end[i].y) && std::isfinite(solved.end[i].z))
            << c.name << " at " << ph;
    }
  }
  // The loop above sees only clips that are registered; a missing one would pass unnoticed without
  // this list.
  for (const char* named : {"idle", "walk", "run", "crouch", "punch", "kick", "fly", "tornado_cast", "hit", "die",
                            "laugh", "attack", "jump_rise_left", "jump_fall_right"})
    EXPECT_NE(ClipLibrary::find(named), nullptr) << named;
}

TEST(Clips, LeftAirbornePosesMirrorTheRightOnes) {
  expectSameAngles(sampleClip("jump_rise_left", 0), sampleClip("jump_rise_right", 0).mirrored(), 1e-5f, "rise");
  expectSameAngles(sampleClip("jump_fall_left", 0), sampleClip("jump_fall_right", 0).mirrored(), 1e-5f, "fall");
}

// A stiff spread of the arms reads as a figure left unanimated: the airborne poses never spread
// them, and a clip that ends hands over with the arms down.
TEST(Clips, NoJumpPoseOrClipEndSpreadsTheArmsStiff) {
  // Takes the larger sideways angle of the two upper arms, without its sign, so one stiff arm on
  // either side is enough to fail.
  auto spread = [](const LocalPose& p) {
    return std::max(std::fabs(p.angles[boneIndex(Bone::UpperArmL)].z),
                    std::fabs(p.angles[boneIndex(Bone::UpperArmR)].z));
  };
  for (const char* name : {"jump_rise_left", "jump_rise_right", "jump_fall_left", "jump_fall_right"})
    for (float ph = 0; ph <= 1.0f; ph += 0.05f) EXPECT_LT(spread(sampleClip(name, ph)), 55) << name << " at " << ph;
  for (const char* name : {"tornado_cast", "hit", "attack"})
    EXPECT_LT(spread(sampleClip(name, 1)), 30) << name << " ends spread";
}

TEST(Clips, DieEndsLyingDown) {
  Pose end = Pose::solve(sampleClip("die", 1));
  // Standing at rest, the head ends at 1.77, so a height below 0.4 can only come from a body that
  // is down.
  EXPECT_LT(end.segment(Bone::Head).end.y, 0.4f);
}

TEST_F(AnimatorFixture, ABlendMixesThePosesOfItsChildren) {
  use(R"({"parameters": [{"name": "F", "type": "float", "default": 0.75}],
    "layers": [{"name": "L", "states": [{"name": "G", "blend": {"parameter": "F", "children": [
      {"clip": "walk", "threshold": 0.5}, {"clip": "run", "threshold": 1}]}}]}]})");
  frames(7);
  float phase = anim.getCurrentAnimatorStateInfo(0).normalizedTime;
  // F is 0.75, half-way between the thresholds 0.5 and 1: (0.75 - 0.5) / (1 - 0.5) = 0.5, so each
  // clip weighs one half. Both are sampled at one phase, because the children of a blend share the
  // time of their state.
  LocalPose expected;
  expected.addScaled(sampleClip("walk", phase), 0.5f);
  expected.addScaled(sampleClip("run", phase), 0.5f);
  Pose want = Pose::solve(expected);
  for (int i = 0; i < kBoneCount; ++i)
    EXPECT_NEAR(Vector3::distance(anim.localPose().end[i], want.end[i]), 0, 1e-4f) << Skeleton::bone(i).name;
}

TEST_F(AnimatorFixture, ACrossFadeMovesThePoseBetweenTheTwoStates) {
  // State B has speed 0 and is entered at offset 1, so it holds the last pose of "die" and the
  // fade is the only thing that moves.
  use(R"({"parameters": [{"name": "b", "type": "bool"}], "layers": [{"name": "L", "states": [
      {"name": "A", "clip": "idle"}, {"name": "B", "clip": "die", "speed": 0}],
    "transitions": [{"from": "A", "to": "B", "duration": 1, "offset": 1, "conditions": [{"parameter": "b", "mode": "If"}]}]}]})");
  frames(1);
  float standing = anim.localPose().segment(Bone::Head).end.y;
  anim.setBool("b", true);
  frames(31);  // half-way through the second-long fade into the held end of "die"
  float fading = anim.localPose().segment(Bone::Head).end.y;
  // 71 frames after the switch, beyond the 60 or so that the one-second fade takes, so only B is
  // left.
  frames(40);
  float lying = anim.localPose().segment(Bone::Head).end.y;
  EXPECT_LT(fading, standing);
  EXPECT_GT(fading, lying);
}

TEST_F(AnimatorFixture, AMaskedLayerOverridesOnlyItsBones) {
  use(R"({"layers": [
      {"name": "Legs", "states": [{"name": "Run", "clip": "run"}]},
      {"name": "Arms", "mask": ["upperArmL", "lowerArmL", "upperArmR", "lowerArmR"],
       "states": [{"name": "Fly", "clip": "fly"}]}]})");
  frames(5);
  float t = anim.getCurrentAnimatorStateInfo(0).normalizedTime;
  LocalPose legs = sampleClip("run", t);
  // Sampled at the second layer's own phase, since each layer keeps its own time.
  LocalPose arms = sampleClip("fly", anim.getCurrentAnimatorStateInfo(1).normalizedTime);
  LocalPose want = legs;
  // Only the masked bones are copied, before solving; whatever "fly" does to other bones must not
  // appear in the result.
  for (Bone b : {Bone::UpperArmL, Bone::LowerArmL, Bone::UpperArmR, Bone::LowerArmR}) want.at(b) = arms.at(b);
  Pose solved = Pose::solve(want);
  for (int i = 0; i < kBoneCount; ++i)
    EXPECT_NEAR(Vector3::distance(anim.localPose().end[i], solved.end[i]), 0, 1e-4f) << Skeleton::bone(i).name;
}

// The skeleton is mixed only when someone asks for it; a state switched between an update and
// the drawing that asks must not leak into what that update played.
TEST_F(AnimatorFixture, APoseAskedAfterAStateSwitchIsTheOneTheUpdatePlayed) {
  use(R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "idle"}, {"name": "B", "clip": "die"}]}]})");
  frames(5);
  // Read before play(), while the state info still describes "idle".
  const float phase = anim.getCurrentAnimatorStateInfo(0).normalizedTime;
  anim.play("B", 0, 1.0f);  // lying at the end of "die", from the next update on
  // The expected pose is still "idle", although B has been asked for already.
  const Pose played = Pose::solve(sampleClip("idle", phase));
  for (int i = 0; i < kBoneCount; ++i)
    EXPECT_NEAR(Vector3::distance(anim.localPose().end[i], played.end[i]), 0, 1e-4f) << Skeleton::bone(i).name;
  // The next update takes up the switch, and the head is then down.
  frames(1);
  EXPECT_LT(anim.localPose().segment(Bone::Head).end.y, 0.4f);
}

TEST_F(AnimatorFixture, TheWorldPoseFollowsTheObject) {
  use(R"({"layers": [{"name": "L", "states": [{"name": "I", "clip": "idle"}]}]})");
  frames(1);
  Vector3 local = anim.localPose().segment(Bone::Head).end;
  go.transform().setPosition({3, 0, -2});
  go.transform().setEulerAngles({0, 180, 0});
  // Read without another frame, so the world pose must use the transform as it is now. A half turn
  // about y negates x and z, and the position (3, 0, -2) is added after that: the head lands at 3
  // - x and -2 - z.
  Vector3 placed = anim.pose().segment(Bone::Head).end;
  EXPECT_NEAR(placed.x, 3 - local.x, 1e-4f);
  EXPECT_NEAR(placed.y, local.y, 1e-4f);
  EXPECT_NEAR(placed.z, -2 - local.z, 1e-4f);
}

}  // namespace

namespace {

// The solver's own quaternion maths must agree with the engine's.
TEST(Skeleton, SolvedRotationsMatchTheEnginesEuler) {
  LocalPose p;
  p.set(Bone::Hips, 10, 20, 30);
  p.set(Bone::Spine, -15, 0, 5);
  p.set(Bone::UpperArmR, -80, 35, 12);
  Pose solved = Pose::solve(p);
  Quaternion hips = Quaternion::euler(10, 20, 30);
  // The arm hangs from the chest (at rest), which hangs from the spine and the hips.
  Quaternion arm = hips * Quaternion::euler(-15, 0, 5) * Quaternion::euler(-80, 35, 12);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; its
  // absolute value accepts both.
  EXPECT_NEAR(std::fabs(Quaternion::dot(solved.rotation[boneIndex(Bone::Hips)], hips)), 1, 1e-5f);
  EXPECT_NEAR(std::fabs(Quaternion::dot(solved.rotation[boneIndex(Bone::UpperArmR)], arm)), 1, 1e-5f);
  // The end of a bone is its joint plus its tip vector turned by the full rotation, so this ties
  // the solved positions to the solved rotations.
  Vector3 tip = solved.start[boneIndex(Bone::UpperArmR)] + arm * Skeleton::bone(Bone::UpperArmR).tip;
  EXPECT_NEAR(Vector3::distance(tip, solved.end[boneIndex(Bone::UpperArmR)]), 0, 1e-5f);
}

}  // namespace
