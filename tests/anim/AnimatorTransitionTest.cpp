/*
 * Exercises the animator's state machine with controllers written as JSON: conditions, triggers,
 * exit times, Any State transitions, direct play calls, cross-fades and playback speed. Tests set
 * parameters, run a known number of frames of 1/60 s and then look at the current state and its
 * normalised time. One shared controller tries each kind of condition and a second covers exit
 * times and Any State; a few tests bring their own. The last two place the animator within the
 * frame and check what disabling it does.
 */
#include <gtest/gtest.h>

#include "tests/anim/AnimTestSupport.h"

using namespace engine;
using animtest::AnimatorFixture;

namespace {

// Idle can go to each of the other states by one kind of condition, and back by exit time.
constexpr const char* kConditions = R"({
  "parameters": [
    {"name": "b", "type": "bool"}, {"name": "f", "type": "float"}, {"name": "i", "type": "int", "default": 0},
    {"name": "t", "type": "trigger"}
  ],
  "layers": [{"name": "Base Layer", "states": [
      {"name": "Idle", "clip": "idle"}, {"name": "IfB", "clip": "walk"}, {"name": "Fast", "clip": "run"},
      {"name": "Slow", "clip": "crouch"}, {"name": "Three", "clip": "punch"}, {"name": "NotZero", "clip": "kick"},
      {"name": "Fired", "clip": "attack"}],
    "transitions": [
      {"from": "Idle", "to": "IfB", "duration": 0, "conditions": [{"parameter": "b", "mode": "If"}]},
      {"from": "IfB", "to": "Idle", "duration": 0, "conditions": [{"parameter": "b", "mode": "IfNot"}]},
      {"from": "Idle", "to": "Fast", "duration": 0, "conditions": [{"parameter": "f", "mode": "Greater", "threshold": 0.5}]},
      {"from": "Idle", "to": "Slow", "duration": 0, "conditions": [{"parameter": "f", "mode": "Less", "threshold": -0.5}]},
      {"from": "Idle", "to": "Three", "duration": 0, "conditions": [{"parameter": "i", "mode": "Equals", "threshold": 3}]},
      {"from": "Idle", "to": "NotZero", "duration": 0,
       "conditions": [{"parameter": "i", "mode": "NotEqual", "threshold": 0}, {"parameter": "i", "mode": "Less", "threshold": 3}]},
      {"from": "Idle", "to": "Fired", "duration": 0, "conditions": [{"parameter": "t", "mode": "If"}]},
      {"from": "Fired", "to": "Idle", "duration": 0, "exitTime": 1}
    ]}]
})";

// Loads the condition controller before each test. Tests that need another controller use the base
// fixture and load their own.
struct TransitionTest : AnimatorFixture {
  void SetUp() override { use(kConditions); }
};

TEST_F(TransitionTest, ConditionsChooseTheState) {
  struct Case {
    const char* name;
    std::function<void(Animator&)> set;
    const char* expected;
  };
  // The values sit on both sides of each threshold. Greater is strict, so 0.5 does not pass a
  // threshold of 0.5. NotZero needs both of its conditions: 1 is not zero and is below 3, while 4
  // fails the second and also misses Equals 3, so it stays in Idle.
  const Case cases[] = {
      {"nothing set", [](Animator&) {}, "Idle"},
      {"bool true", [](Animator& a) { a.setBool("b", true); }, "IfB"},
      {"float above", [](Animator& a) { a.setFloat("f", 0.51f); }, "Fast"},
      {"float at threshold", [](Animator& a) { a.setFloat("f", 0.5f); }, "Idle"},
      {"float below", [](Animator& a) { a.setFloat("f", -0.7f); }, "Slow"},
      {"int equal", [](Animator& a) { a.setInteger("i", 3); }, "Three"},
      {"int not equal and less", [](Animator& a) { a.setInteger("i", 1); }, "NotZero"},
      {"int above", [](Animator& a) { a.setInteger("i", 4); }, "Idle"},
      {"trigger", [](Animator& a) { a.setTrigger("t"); }, "Fired"},
  };
  for (const Case& c : cases) {
    anim.setController(animtest::parse(kConditions));  // fresh parameters and state
    c.set(anim);
    // One frame is enough because the transitions in this controller have a duration of zero.
    frames(1);
    EXPECT_EQ(state(), c.expected) << c.name;
  }
}

TEST_F(TransitionTest, BoolTransitionsGoBothWays) {
  anim.setBool("b", true);
  frames(1);
  EXPECT_EQ(state(), "IfB");
  anim.setBool("b", false);
  frames(1);
  EXPECT_EQ(state(), "Idle");
}

TEST_F(TransitionTest, ATriggerIsConsumedByTheTransitionItFires) {
  anim.setTrigger("t");
  EXPECT_TRUE(anim.getBool("t"));
  frames(1);
  EXPECT_EQ(state(), "Fired");
  EXPECT_FALSE(anim.getBool("t")) << "consumed";
  frames(60);  // the 0.8 s attack ends and goes back to Idle by exit time
  EXPECT_EQ(state(), "Idle");
  // Another second in Idle, where a trigger that was still pending would fire at once.
  frames(60);
  EXPECT_EQ(state(), "Idle") << "a consumed trigger does not fire again";
}

TEST_F(TransitionTest, ATriggerWaitsUntilAStateTestsItOrItIsReset) {
  anim.setBool("b", true);
  frames(1);
  ASSERT_EQ(state(), "IfB");
  anim.setTrigger("t");  // IfB has no transition on t
  frames(10);
  // Ten frames without a transition that tests it leave the trigger pending; it does not expire.
  EXPECT_TRUE(anim.getBool("t"));
  anim.setBool("b", false);
  frames(1);  // back to Idle
  frames(1);  // Idle tests t
  EXPECT_EQ(state(), "Fired");

  // A fresh controller starts in Idle again with no trigger pending, so the reset is tested apart
  // from the firing above.
  anim.setController(animtest::parse(kConditions));
  anim.setTrigger("t");
  anim.resetTrigger("t");
  frames(1);
  EXPECT_EQ(state(), "Idle");
}

TEST_F(TransitionTest, ExitTimeOfAOneShotStateWaitsForItsEnd) {
  anim.setTrigger("t");
  frames(1);
  ASSERT_EQ(state(), "Fired");
  float length = anim.getCurrentAnimatorStateInfo(0).length;
  // For the 0.8 s attack this is about 48 frames. Stopping two short leaves the state at roughly
  // 0.96 of its length, and three more frames go one past the end, which leaves room for rounding.
  int framesToEnd = static_cast<int>(std::ceil(length / kDt));
  frames(framesToEnd - 2);
  EXPECT_EQ(state(), "Fired");
  EXPECT_LT(anim.getCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  frames(3);
  EXPECT_EQ(state(), "Idle");
}

// Loop is listed first and is where the controller starts. Two Any State transitions lead to Hurt,
// and only the one on "again" may restart Hurt from itself. The trigger "hit" is also tested by
// Next, which lets a test see which transition is tried first.
constexpr const char* kTimed = R"({
  "parameters": [{"name": "go", "type": "bool"}, {"name": "hit", "type": "trigger"}, {"name": "again", "type": "trigger"}],
  "layers": [{"name": "Base Layer", "states": [
      {"name": "Loop", "clip": "walk"}, {"name": "Next", "clip": "idle"}, {"name": "Hurt", "clip": "hit"}],
    "transitions": [
      {"from": "Any State", "to": "Hurt", "duration": 0, "conditions": [{"parameter": "hit", "mode": "If"}]},
      {"from": "Any State", "to": "Hurt", "duration": 0, "canTransitionToSelf": true,
       "conditions": [{"parameter": "again", "mode": "If"}]},
      {"from": "Loop", "to": "Next", "duration": 0, "exitTime": 0.5, "conditions": [{"parameter": "go", "mode": "If"}]},
      {"from": "Next", "to": "Loop", "duration": 0, "conditions": [{"parameter": "hit", "mode": "If"}]},
      {"from": "Hurt", "to": "Loop", "duration": 0, "exitTime": 1}
    ]}]
})";

TEST_F(AnimatorFixture, ALoopingExitTimeIsOfferedOncePerCycleAtThatTime) {
  use(kTimed);
  float length = anim.getCurrentAnimatorStateInfo(0).length;  // walk: 1.1 s
  // With walk at 1.1 s a cycle is 66 frames, so these 46 frames reach about 0.70 of it, beyond the
  // exit time of 0.5.
  frames(static_cast<int>(0.7f * length / kDt));              // past 0.5 of the first cycle
  anim.setBool("go", true);
  frames(1);
  EXPECT_EQ(state(), "Loop") << "0.5 has gone by in this cycle";
  // Another 59 frames bring the total to 106, or about 1.61 cycles. The exit point of the second
  // cycle, 1.5, is passed at frame 99 with "go" still set.
  frames(static_cast<int>(0.9f * length / kDt));  // crosses 1.5
  EXPECT_EQ(state(), "Next");
}

TEST_F(AnimatorFixture, AnyStateTransitionsComeFirstAndSkipTheirOwnState) {
  use(kTimed);
  anim.play("Next");
  anim.setTrigger("hit");  // both Any State -> Hurt and Next -> Loop test it
  frames(1);
  EXPECT_EQ(state(), "Hurt") << "any-state transitions are tried before the state's own";
  frames(5);
  anim.setTrigger("hit");
  // Hurt has been playing for a few frames by now, so its time is above zero and a restart would
  // show as a drop.
  float before = anim.getCurrentAnimatorStateInfo(0).normalizedTime;
  frames(1);
  EXPECT_GT(anim.getCurrentAnimatorStateInfo(0).normalizedTime, before) << "no restart into itself";
  EXPECT_TRUE(anim.getBool("hit")) << "not consumed: nothing fired";
  // Clears the trigger left pending above, so that "again" alone is behind the restart that
  // follows.
  anim.resetTrigger("hit");
  anim.setTrigger("again");
  frames(1);
  EXPECT_EQ(state(), "Hurt");
  EXPECT_LT(anim.getCurrentAnimatorStateInfo(0).normalizedTime, before) << "canTransitionToSelf restarts it";
}

TEST_F(AnimatorFixture, PlaySwitchesAtOnceByNameAndKeepsAPlayingState) {
  use(kTimed);
  anim.play("Next");
  EXPECT_TRUE(anim.getCurrentAnimatorStateInfo(0).isName("Next"));
  // Read with no frame run in between, which shows that play takes effect during the call.
  EXPECT_EQ(anim.getCurrentAnimatorStateInfo(0).normalizedTime, 0);
  frames(30);
  float t = anim.getCurrentAnimatorStateInfo(0).normalizedTime;
  anim.play("Next");
  EXPECT_EQ(anim.getCurrentAnimatorStateInfo(0).normalizedTime, t) << "already playing: left alone";
  // Giving a time explicitly makes the difference: the state is already playing, but now it jumps
  // to that point.
  anim.play("Next", 0, 0.25f);
  EXPECT_EQ(anim.getCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  anim.play("Loop", 0, 0);
  // A state answers to its short name and to its layer-qualified path, and each has its own hash.
  EXPECT_TRUE(anim.getCurrentAnimatorStateInfo(0).isName("Base Layer.Loop"));
  EXPECT_EQ(anim.getCurrentAnimatorStateInfo(0).shortNameHash, Animator::stringToHash("Loop"));
  EXPECT_EQ(anim.getCurrentAnimatorStateInfo(0).fullPathHash, Animator::stringToHash("Base Layer.Loop"));
}

TEST_F(AnimatorFixture, PlayEndsARunningTransition) {
  use(R"({"parameters": [{"name": "b", "type": "bool"}], "layers": [{"name": "L", "states": [
      {"name": "A", "clip": "idle"}, {"name": "B", "clip": "walk"}, {"name": "C", "clip": "run"}],
    "transitions": [{"from": "A", "to": "B", "duration": 1, "conditions": [{"parameter": "b", "mode": "If"}]}]}]})");
  anim.setBool("b", true);
  // Two frames are a small part of the one-second cross-fade, so it is still running when play is
  // called.
  frames(2);
  ASSERT_TRUE(anim.isInTransition(0));
  EXPECT_EQ(state(), "A") << "during a transition the current state is the one being left";
  EXPECT_EQ(anim.getNextAnimatorStateInfo(0).name, "B");
  anim.play("C");
  // Play drops the blend as well as changing the state: B is no longer pending as the next state,
  // and C is current at once.
  EXPECT_FALSE(anim.isInTransition(0));
  EXPECT_EQ(state(), "C");
  EXPECT_TRUE(anim.getNextAnimatorStateInfo(0).name.empty());
}

TEST_F(AnimatorFixture, AnUnknownStateWarnsOncePerNameAndChangesNothing) {
  use(kTimed);
  anim.play("Nope");
  anim.play("Nope");
  // Naming the layer makes no difference to the warning, so the three calls still count as one.
  anim.play("Nope", 0);
  anim.play("Other");
  EXPECT_EQ(state(), "Loop");
  EXPECT_EQ(log.count("Animator 'Hero' (controller 'test'): state 'Nope' does not exist"), 1);
  EXPECT_EQ(log.count("Animator 'Hero' (controller 'test'): state 'Other' does not exist"), 1);
  // Together with the two counts above, this shows that nothing else was logged.
  EXPECT_EQ(log.entries().size(), 2u);
}

TEST_F(AnimatorFixture, NormalisedTimeAdvancesWithTheSpeeds) {
  struct Case {
    float animatorSpeed, stateSpeed, timeScale;
  };
  // The cases change one factor at a time, and the last one combines two. A state speed of -1 runs
  // the time below zero, and a time scale of 0 holds it still.
  for (Case c : {Case{1, 1, 1}, Case{2, 1, 1}, Case{0.5f, 1, 1}, Case{1, 3, 1}, Case{1, -1, 1}, Case{1, 1, 0},
                 Case{2, 1, 0.5f}}) {
    std::string doc = R"({"layers": [{"name": "L", "states": [{"name": "W", "clip": "walk", "speed": )" +
                      std::to_string(c.stateSpeed) + "}]}]}";
    // Each pass loads a new controller, so the normalised time starts from zero and not from where
    // the last case ended.
    use(doc);
    anim.speed = c.animatorSpeed;
    world.clock().timeScale = c.timeScale;
    frames(30);
    auto info = anim.getCurrentAnimatorStateInfo(0);
    // Thirty frames are 0.5 s of world time. At state speed 3 that is 1.5 s of a 1.1 s clip, or
    // about 1.36, so the normalised time goes on past 1 for a looping state and does not wrap.
    float expected = 30 * kDt * c.timeScale * c.animatorSpeed * c.stateSpeed / info.length;
    EXPECT_NEAR(info.normalizedTime, expected, 1e-4f)
        << "speed " << c.animatorSpeed << " state " << c.stateSpeed << " scale " << c.timeScale;
    // The reported length is that of the clip itself, whatever the speeds are.
    EXPECT_FLOAT_EQ(info.length, ClipLibrary::find("walk")->length);
    world.clock().timeScale = 1;
  }
}

TEST_F(AnimatorFixture, ACrossFadeTakesItsDurationInAnimatorTime) {
  use(R"({"parameters": [{"name": "b", "type": "bool"}], "layers": [{"name": "L", "states": [
      {"name": "A", "clip": "idle"}, {"name": "B", "clip": "punch"}],
    "transitions": [{"from": "A", "to": "B", "duration": 0.5, "conditions": [{"parameter": "b", "mode": "If"}]}]}]})");
  // At speed 2 each frame counts as 1/30 s, so the 0.5 s fade takes 15 frames and not 30. After 14
  // frames 0.47 s have gone by, after 16 frames 0.53 s.
  anim.speed = 2;
  anim.setBool("b", true);
  frames(1);  // the transition starts
  frames(14);
  EXPECT_TRUE(anim.isInTransition(0)) << "0.47 s of animator time";
  frames(2);
  EXPECT_FALSE(anim.isInTransition(0));
  EXPECT_EQ(state(), "B");
}

// Parameters set in Update count in the same frame: animators run after it.
class SetsTrigger : public Behaviour {
 public:
  Animator* anim = nullptr;
  std::string seenInLateUpdate;
  void Update() override { anim->setTrigger("hit"); }
  // Takes a copy of the name as a string, which the test reads after the frame has ended.
  void LateUpdate() override { seenInLateUpdate = std::string(anim->getCurrentAnimatorStateInfo(0).name); }
};

TEST_F(AnimatorFixture, AnimatorsRunBetweenUpdateAndLateUpdate) {
  use(kTimed);
  auto& b = go.addComponent<SetsTrigger>();
  b.anim = &anim;
  frames(1);
  // An animator that ran before Update or after LateUpdate would still have shown Loop here.
  EXPECT_EQ(b.seenInLateUpdate, "Hurt");
}

TEST_F(AnimatorFixture, ADisabledAnimatorStandsStill) {
  use(kTimed);
  frames(10);
  float t = anim.getCurrentAnimatorStateInfo(0).normalizedTime;
  anim.setEnabled(false);
  frames(10);
  EXPECT_EQ(anim.getCurrentAnimatorStateInfo(0).normalizedTime, t);
  anim.setEnabled(true);
  frames(10);
  // Playback goes on from where it stopped. Had it started over, these ten frames would only have
  // brought it back to about t.
  EXPECT_GT(anim.getCurrentAnimatorStateInfo(0).normalizedTime, t);
}

}  // namespace
