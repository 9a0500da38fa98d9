// The hero's locomotion: requests in its own frame, turning, the ground probe, jumping,
// crouching under a ceiling, root-motion speed and camera-relative input.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/core/Objects.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "tests/player/HeroRig.h"

using namespace engine;
using namespace herotest;

namespace {

// Drives a hero rig over the ground, either through axes, buttons and keys with frames stepped by
// hand, or by calling Move directly to look at one calculation. Input reaches the character in a
// physics step, the character sets the animator, and the animator's root motion comes back as the
// body's velocity. Tests that depend on single steps therefore run frames of exactly one fixed
// step. HeroMoveTest starts from a settled rig without a camera, while HeroCameraTest builds its
// own worlds to control whether a camera exists and how it is turned.
class HeroMoveTest : public leveltest::FreshLaunch {
 protected:
  HeroMoveTest() : rig(world) { rig.settle(); }
  ThirdPersonCharacter& hero() { return *rig.character; }
  Animator& animator() { return *rig.hero->getComponent<Animator>(); }
  float yaw() const { return rig.hero->transform().eulerAngles().y; }
  // Leaves out the vertical part, so falling or jumping does not count as running speed.
  float horizontalSpeed() const {
    const Vector3 v = rig.velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
  }

  // Must stay declared before the rig, which is constructed from it and has to be destroyed first.
  World world;
  HeroRig rig;
};

TEST_F(HeroMoveTest, SettlesGroundedInTheGroundedState) {
  EXPECT_TRUE(hero().m_IsGrounded);
  EXPECT_TRUE(animator().getCurrentAnimatorStateInfo(0).isName("Grounded"));
  EXPECT_NEAR(rig.position().y, 0, 0.05);
  EXPECT_TRUE(rig.body->freezeRotation());
  EXPECT_FLOAT_EQ(hero().m_CapsuleHeight, 1.8f);
  EXPECT_FLOAT_EQ(hero().m_OrigGroundCheckDistance, 0.2f);
}

TEST_F(HeroMoveTest, RequestsAreReadInTheHerosOwnFrame) {
  struct Case {
    const char* what;
    Vector3 move;
    float forward;
    float turn;
  };
  const float s = std::sqrt(0.5f);
  // Turn is the angle from straight ahead in radians, positive to the right. Only requests longer
  // than 1 are shortened: (1, 0, 1) becomes (0.71, 0, 0.71), so forward is 0.71 and turn pi/4,
  // while 0.5 ahead stays 0.5 and remains a walk.
  const Case cases[] = {
      {"half ahead", {0, 0, 0.5f}, 0.5f, 0},
      {"diagonal of length sqrt 2 is normalised", {1, 0, 1}, s, std::numbers::pi_v<float> / 4},
      {"length exactly 1 kept", {1, 0, 0}, 0, std::numbers::pi_v<float> / 2},
      {"long sideways normalised", {-3, 0, 0}, 0, -std::numbers::pi_v<float> / 2},
      {"standing still", {0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Unrotated, the hero's own frame matches the world's, so the expected values follow directly
    // from the request whatever the case before did.
    rig.hero->transform().setRotation(Quaternion::identity());
    hero().Move(c.move, false, false);
    EXPECT_NEAR(hero().m_ForwardAmount, c.forward, 1e-5);
    EXPECT_NEAR(hero().m_TurnAmount, c.turn, 1e-5);
  }
}

TEST_F(HeroMoveTest, ARequestTurnedWithTheHeroStaysAheadOfIt) {
  // Facing world +x, the request (0.5, 0, 0) becomes (0, 0, 0.5) in the hero's frame: all forward,
  // no turn.
  rig.hero->transform().setEulerAngles({0, 90, 0});
  hero().Move({0.5f, 0, 0}, false, false);
  EXPECT_NEAR(hero().m_ForwardAmount, 0.5f, 1e-5);
  EXPECT_NEAR(hero().m_TurnAmount, 0, 1e-5);
}

TEST_F(HeroMoveTest, StraightBehindTurnsAtTheStationaryRate) {
  const float before = yaw();
  rig.axis("Vertical", -1);
  rig.frame(Time::fixedDeltaTime());
  EXPECT_NEAR(hero().m_ForwardAmount, -1, 1e-4);
  // Straight behind is both +pi and -pi, so the side it turns to is left open and only the size is
  // compared.
  EXPECT_NEAR(std::abs(hero().m_TurnAmount), std::numbers::pi_v<float>, 1e-4);
  // pi (radians) x 180 (the stationary rate) x one step, in degrees.
  const float turned = std::remainder(yaw() - before, 360.0f);
  // The remainder above brings the difference into -180 to 180 degrees, so a yaw going from 0 to
  // 350 counts as a turn of 10 and not 350.
  EXPECT_NEAR(std::abs(turned), std::numbers::pi_v<float> * 180 * Time::fixedDeltaTime(), 0.05);
}

TEST_F(HeroMoveTest, FullStickRunsAboutFiveAndHalfStickWalksAboutOneAndAHalf) {
  struct Case {
    float stick;
    float speed;
  };
  // The half stick follows on from the full run, so its two seconds also cover slowing down. The
  // 15 % margin allows 4.25 to 5.75 and 1.36 to 1.84.
  for (Case c : {Case{1, 5}, Case{0.5f, 1.6f}}) {
    SCOPED_TRACE(c.stick);
    rig.axis("Vertical", c.stick);
    rig.run(2);
    EXPECT_NEAR(horizontalSpeed(), c.speed, c.speed * 0.15f);
    EXPECT_GT(rig.velocity().z, 0);
  }
}

TEST_F(HeroMoveTest, TheBoostDoublesTheGroundSpeed) {
  rig.axis("Vertical", 1);
  rig.run(2);
  const float normal = horizontalSpeed();
  hero().runfast();
  rig.run(0.5);
  EXPECT_NEAR(horizontalSpeed(), 2 * normal, 0.1f * normal);
  // The doubling must not come from playing the animation faster.
  EXPECT_FLOAT_EQ(animator().speed, 1);
}

TEST_F(HeroMoveTest, AStickPushShowsInTheVelocityByTheNextPhysicsStep) {
  EXPECT_NEAR(horizontalSpeed(), 0, 0.05);
  rig.axis("Vertical", 1);
  // The frame's physics step hands the request to the animator; its root motion is the body's
  // velocity when the next step runs.
  rig.frame(Time::fixedDeltaTime());
  float last = rig.velocity().z;
  EXPECT_GT(last, 0);
  // "Forward" is damped over 0.1 s, so the speed keeps building for a few frames.
  for (int i = 0; i < 5; ++i) {
    rig.frame(Time::fixedDeltaTime());
    EXPECT_GT(rig.velocity().z, last);
    last = rig.velocity().z;
  }
}

TEST_F(HeroMoveTest, AJumpLeavesTheGroundAndComesBackGrounded) {
  rig.button("Jump", true);
  rig.frame();
  rig.button("Jump", false);
  // A whole fixed step guarantees that the press is handled, whether or not the shorter frame
  // before it ran one.
  rig.frame(Time::fixedDeltaTime());
  EXPECT_FALSE(hero().m_IsGrounded);
  EXPECT_GT(rig.velocity().y, 5);
  rig.frame(Time::fixedDeltaTime());
  EXPECT_FLOAT_EQ(hero().m_GroundCheckDistance, 0.01f);  // rising: the probe stays short
  float top = 0;
  bool fell = false;
  // The limit of 120 steps ends the loop if the hero never lands; the grounded check after it then
  // fails.
  for (int i = 0; i < 120 && !hero().m_IsGrounded; ++i) {
    rig.frame(Time::fixedDeltaTime());
    top = std::max(top, rig.position().y);
    // Downward speed has to be seen while still airborne, so a probe that caught the ground on the
    // way up would not pass as a landing.
    if (rig.velocity().y < 0 && !hero().m_IsGrounded) fell = true;
  }
  EXPECT_TRUE(fell);
  EXPECT_TRUE(hero().m_IsGrounded);
  EXPECT_FLOAT_EQ(hero().m_GroundCheckDistance, 0.2f);
  // Double gravity: 12^2 / (2 x 19.62) m.
  EXPECT_NEAR(top, 144 / (2 * 19.62f), 0.4f);
}

TEST_F(HeroMoveTest, AHairOfUpwardSpeedAtRestDoesNotKeepTheHeroAirborne) {
  // As after a landing: the probe still short, the solver's leftover speed slightly upwards.
  hero().m_GroundCheckDistance = 0.01f;
  rig.body->setVelocity({0, 0.03f, 0});
  // The short probe misses the ground, so this call still reports airborne. At only 0.03 upwards
  // it puts the probe back to 0.2, unlike a real jump, where it stays at 0.01, and the second call
  // finds the ground.
  hero().Move({}, false, false);
  EXPECT_FALSE(hero().m_IsGrounded);
  EXPECT_FLOAT_EQ(hero().m_GroundCheckDistance, 0.2f);
  hero().Move({}, false, false);
  EXPECT_TRUE(hero().m_IsGrounded);
}

TEST_F(HeroMoveTest, JumpsAreRefusedWhileCrouchedAirborneOrOutOfGrounded) {
  enum Why { Crouched, Airborne, Punching };
  for (Why why : {Crouched, Airborne, Punching}) {
    SCOPED_TRACE(why);
    leveltest::CaseLaunch launch(store);
    World w;
    HeroRig r(w);
    r.settle();
    if (why == Crouched) r.key(KeyCode::C, true);
    // Three metres up is far out of reach of the 0.2 m ground probe.
    if (why == Airborne) r.hero->transform().setPosition({0, 3, 0});
    if (why == Punching) r.hero->getComponent<Animator>()->play("Punch");
    // One step before the press, so that the crouch, the height or the punch has taken effect when
    // the jump is asked for.
    r.frame(Time::fixedDeltaTime());
    r.button("Jump", true);
    r.frame(0.001f);  // no physics step in this frame: the press waits
    EXPECT_TRUE(r.control->jumpPending());
    r.button("Jump", false);
    r.frame(Time::fixedDeltaTime());
    // A refused press is used up as well; left pending, it would fire as soon as the hero could
    // jump again.
    EXPECT_FALSE(r.control->jumpPending());
    EXPECT_LT(r.velocity().y, 1);
  }
}

TEST_F(HeroMoveTest, TwoPressesBetweenStepsMakeOneJump) {
  for (int press = 0; press < 2; ++press) {
    rig.button("Jump", true);
    // Both presses fall into frames too short for a physics step, so they merge into one pending
    // jump.
    rig.frame(0.001f);
    rig.button("Jump", false);
    rig.frame(0.001f);
  }
  rig.frame(Time::fixedDeltaTime());
  const float launched = rig.velocity().y;
  EXPECT_NEAR(launched, 12, 1);
  rig.frame(Time::fixedDeltaTime());
  // A second jump still waiting would set the speed back to its launch value here.
  EXPECT_LT(rig.velocity().y, launched);  // only gravity since
}

TEST_F(HeroMoveTest, CrouchIsKeptUnderALowCeilingUntilTheCastIsClear) {
  auto& capsule = *rig.hero->getComponent<CapsuleCollider>();
  rig.key(KeyCode::C, true);
  rig.run(0.2);
  EXPECT_TRUE(hero().m_Crouching);
  EXPECT_FLOAT_EQ(capsule.height(), 0.9f);
  EXPECT_FLOAT_EQ(capsule.center().y, 0.45f);
  EXPECT_TRUE(animator().getBool("Crouch"));
  // The underside is at 1.3 m: clear of the crouched capsule at 0.9 m, too low for the standing
  // one at 1.8 m. Releasing the key therefore must not stand the hero up until the ceiling is
  // gone.
  auto& ceiling = box(world, "Ceiling", {0, 1.4f, 0}, {4, 0.2f, 4});
  rig.key(KeyCode::C, false);
  rig.run(0.5);
  EXPECT_TRUE(hero().m_Crouching);
  EXPECT_FLOAT_EQ(capsule.height(), 0.9f);
  destroy(&ceiling);
  rig.run(0.2);
  EXPECT_FALSE(hero().m_Crouching);
  EXPECT_FLOAT_EQ(capsule.height(), 1.8f);
  EXPECT_FLOAT_EQ(capsule.center().y, 0.9f);
}

TEST_F(HeroMoveTest, LowHeadroomForcesTheCrouchFlagOnAStandingHero) {
  // The underside is at 1.4 m, below the standing height, and no crouch key is pressed.
  box(world, "Beam", {0, 1.5f, 0}, {4, 0.2f, 4});
  rig.run(0.1);
  EXPECT_TRUE(hero().m_Crouching);
  EXPECT_TRUE(animator().getBool("Crouch"));
}

TEST_F(HeroMoveTest, TheJumpLegFollowsTheRunCycle) {
  rig.axis("Vertical", 1);
  rig.run(1);
  const auto info = animator().getCurrentAnimatorStateInfo(0);
  // The whole loops are dropped after shifting by 0.2 of a cycle. A normalized time of 3.4 gives
  // 0.6, the second half, so the leg value is negative; its size is the forward amount.
  const float cycle = std::fmod(info.normalizedTime + 0.2f, 1.0f);
  const float leg = animator().getFloat("JumpLeg");
  EXPECT_NEAR(std::abs(leg), hero().m_ForwardAmount, 0.05f);
  EXPECT_EQ(leg > 0, cycle < 0.5f);
}

class HeroCameraTest : public leveltest::FreshLaunch {};

TEST_F(HeroCameraTest, WithoutACameraMovesAlongTheWorldAxesAndWarnsOnce) {
  World world;
  HeroRig rig(world);
  rig.axis("Vertical", 1);
  rig.axis("Horizontal", 0.5f);
  rig.run(0.2);
  // The run spans several frames, so a warning given in each of them would be counted more than
  // once.
  EXPECT_EQ(log.count("Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", "
                      "for camera-relative controls."),
            1);
  // The control hands on (0.5, 0, 1) at its full length of about 1.12; shortening to 1 is left to
  // Move.
  EXPECT_NEAR(rig.control->move().x, 0.5f, 1e-5);
  EXPECT_NEAR(rig.control->move().z, 1, 1e-5);
}

TEST_F(HeroCameraTest, TheStickMovesOverTheGroundAsTheTurnedCameraSeesIt) {
  struct Case {
    const char* what;
    Vector3 euler;
    Vector3 up, right;  // where the stick's up and right go on the ground
  };
  const float s = std::sqrt(0.5f);
  // Pitch and roll must not tilt or shorten the result. Upside down, the screen's right is world
  // -x, so right flips while up stays ahead. Looking straight down, forward has no part along the
  // ground, so the top of the screen gives the direction.
  const Case cases[] = {
      {"level, turned a quarter right", {30, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {"turned 45 degrees left", {20, -45, 0}, {-s, 0, s}, {s, 0, s}},
      {"rolled 40 degrees", {25, 90, 40}, {1, 0, 0}, {0, 0, -1}},
      {"upside down", {25, 0, 180}, {0, 0, 1}, {-1, 0, 0}},
      {"looking straight down, top of the screen north-east", {90, 45, 0}, {s, 0, s}, {s, 0, -s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    leveltest::CaseLaunch launch(store);
    World world;
    auto& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.transform().setEulerAngles(c.euler);
    HeroRig rig(world);
    rig.axis("Vertical", 1);
    rig.run(0.05);
    const Vector3 up = rig.control->move();
    // One axis at a time, so each direction is read on its own.
    rig.axis("Vertical", 0);
    rig.axis("Horizontal", 1);
    rig.run(0.05);
    const Vector3 right = rig.control->move();
    for (auto [got, want] : {std::pair{up, c.up}, std::pair{right, c.right}}) {
      EXPECT_NEAR(got.x, want.x, 1e-4f);
      EXPECT_NEAR(got.y, want.y, 1e-4f);
      EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
  }
}

TEST_F(HeroCameraTest, TheStickFollowsTheCamerasFlattenedForward) {
  World world;
  auto& cam = world.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>();
  cam.transform().setEulerAngles({30, 90, 0});  // looking down and along +x
  HeroRig rig(world);
  rig.axis("Vertical", 1);
  rig.run(0.1);
  const Vector3 m = rig.control->move();
  // The camera's forward is about (0.87, -0.5, 0); dropping the height alone would leave 0.87, so
  // a result of 1 shows that it is brought back to full length.
  EXPECT_NEAR(m.x, 1, 1e-4);
  EXPECT_NEAR(m.y, 0, 1e-4);
  EXPECT_NEAR(m.z, 0, 1e-4);
  EXPECT_FALSE(log.contains("no main camera"));
}

}  // namespace
