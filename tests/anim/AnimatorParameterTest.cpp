/*
 * Checks the animator's parameters by setting and reading them directly, mostly without running a
 * frame: defaults, damped floats, and what happens on a wrong name, a wrong type or no controller
 * at all. Warnings are compared with the captured log word for word.
 */
#include <gtest/gtest.h>

#include "tests/anim/AnimTestSupport.h"

using namespace engine;
using animtest::AnimatorFixture;

namespace {

constexpr const char* kParams = R"({
  "parameters": [
    {"name": "Forward", "type": "float", "default": 0.25}, {"name": "Count", "type": "int", "default": 2},
    {"name": "OnGround", "type": "bool", "default": true}, {"name": "Attack", "type": "trigger"}
  ],
  "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "clip": "idle"}]}]
})";

TEST_F(AnimatorFixture, ParametersStartAtTheirDefaults) {
  use(kParams);
  EXPECT_FLOAT_EQ(anim.getFloat("Forward"), 0.25f);
  EXPECT_EQ(anim.getInteger("Count"), 2);
  EXPECT_TRUE(anim.getBool("OnGround"));
  // A trigger is read through getBool, which tells whether it is pending.
  EXPECT_FALSE(anim.getBool("Attack"));
  anim.setFloat("Forward", 0.9f);
  anim.setInteger("Count", -3);
  anim.setBool("OnGround", false);
  EXPECT_FLOAT_EQ(anim.getFloat("Forward"), 0.9f);
  EXPECT_EQ(anim.getInteger("Count"), -3);
  EXPECT_FALSE(anim.getBool("OnGround"));
}

TEST_F(AnimatorFixture, ADampedFloatConvergesWithoutOvershoot) {
  use(kParams);
  anim.setFloat("Forward", 0);
  float previous = 0;
  // Negative means not yet taken, since the damped value rises from zero.
  float firstStep = -1;
  for (int i = 0; i < 60; ++i) {
    // Each call moves the value by one time step by itself; no world frame is run. Sixty calls of
    // 1/60 s make one second, ten times the damping time of 0.1 s.
    anim.setFloat("Forward", 1, 0.1f, kDt);
    float v = anim.getFloat("Forward");
    if (firstStep < 0) firstStep = v;
    EXPECT_GE(v, previous) << "frame " << i;
    EXPECT_LE(v, 1.0f) << "frame " << i;
    previous = v;
  }
  EXPECT_GT(firstStep, 0);
  EXPECT_LT(firstStep, 0.5f) << "damped, not set";
  EXPECT_NEAR(previous, 1, 1e-3f) << "reached within a second";

  anim.setFloat("Forward", 0.3f, 0.1f, 0);
  EXPECT_FLOAT_EQ(anim.getFloat("Forward"), previous) << "no time, no change";
  anim.setFloat("Forward", 0.3f, 0, kDt);
  EXPECT_FLOAT_EQ(anim.getFloat("Forward"), 0.3f) << "no damping time: set at once";
}

TEST_F(AnimatorFixture, ALongerDampTimeIsSlower) {
  use(kParams);
  float reached[2];
  for (int k = 0; k < 2; ++k) {
    anim.setFloat("Forward", 0);
    // Six steps cover 0.1 s, short enough that neither value has settled and the two damping times
    // can be told apart.
    for (int i = 0; i < 6; ++i) anim.setFloat("Forward", 1, k == 0 ? 0.1f : 0.3f, kDt);
    reached[k] = anim.getFloat("Forward");
  }
  EXPECT_GT(reached[0], reached[1]);
}

TEST_F(AnimatorFixture, UnknownNamesAndWrongTypesWarnOncePerNameAndDoNothing) {
  use(kParams);
  // Six faulty calls per pass, eighteen in all, yet four warnings: one for each name. A getter on
  // an unknown name returns false or zero and shares the warning of the setter before it.
  for (int i = 0; i < 3; ++i) {
    anim.setBool("Crouch", true);
    anim.setFloat("Speed", 2, 0.1f, kDt);
    anim.setTrigger("Forward");
    anim.setFloat("OnGround", 1);
    EXPECT_FALSE(anim.getBool("Crouch"));
    EXPECT_EQ(anim.getFloat("Speed"), 0);
  }
  EXPECT_FLOAT_EQ(anim.getFloat("Forward"), 0.25f) << "untouched";
  EXPECT_TRUE(anim.getBool("OnGround")) << "untouched";
  const char* who = "Animator 'Hero' (controller 'test'): parameter ";
  EXPECT_EQ(log.count(std::string(who) + "'Crouch' does not exist"), 1);
  EXPECT_EQ(log.count(std::string(who) + "'Speed' does not exist"), 1);
  EXPECT_EQ(log.count(std::string(who) + "'Forward' is a float, not a trigger"), 1);
  EXPECT_EQ(log.count(std::string(who) + "'OnGround' is a bool, not a float"), 1);
  // The total rules out extra warnings with other wording, which the counts above would miss.
  EXPECT_EQ(log.entries().size(), 4u);
  for (const LogEntry& e : log.entries()) EXPECT_EQ(e.level, LogLevel::Warning);
}

TEST_F(AnimatorFixture, WithoutAControllerCallsAreQuiet) {
  // No controller has been set on the fixture's animator, so neither the parameters nor the state
  // named here can exist.
  anim.setBool("Walk", true);
  anim.setTrigger("Attack");
  anim.play("Run");
  frames(3);
  EXPECT_FALSE(anim.getBool("Walk"));
  EXPECT_EQ(anim.layerCount(), 0);
  EXPECT_TRUE(log.entries().empty()) << "an animator without a controller named is not an error";
}

}  // namespace
