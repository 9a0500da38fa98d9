// Punch, kick and the speed boost: the hit volumes, the animator booleans and the multiplier.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "tests/player/HeroRig.h"

using namespace engine;
using namespace herotest;

namespace {

// Calls the hero's button methods directly and reads the hit volumes, animator booleans and
// multiplier that follow. One frame in the constructor gives the components their first update,
// which the rope label test relies on.
class HeroMeleeTest : public leveltest::FreshLaunch {
 protected:
  HeroMeleeTest() : rig(world) { rig.frame(); }
  ThirdPersonCharacter& hero() { return *rig.character; }
  Animator& animator() { return *rig.hero->getComponent<Animator>(); }

  World world;
  HeroRig rig;
};

TEST_F(HeroMeleeTest, PunchLastsExactlyWhileHeld) {
  EXPECT_FALSE(rig.sword->activeSelf());
  hero().PunchButtonDown();
  rig.frame();
  EXPECT_TRUE(rig.sword->activeSelf());
  EXPECT_TRUE(animator().getBool("punch"));
  hero().PunchButtonUp();
  rig.frame();
  EXPECT_FALSE(rig.sword->activeSelf());
  EXPECT_FALSE(animator().getBool("punch"));
}

// The first release fixes the end. At 0.45 s after it the kick is still on; at 0.55 s it is over,
// although the button has been held again since 0.2 s. The second press neither cancels nor
// postpones it.
TEST_F(HeroMeleeTest, TheKickEndsHalfASecondAfterTheFirstReleaseEvenWhenPressedAgain) {
  hero().kickButtonDown();
  rig.frame();
  EXPECT_TRUE(rig.legSword->activeSelf());
  EXPECT_TRUE(animator().getBool("kick1"));
  hero().kickBUttonUP();
  rig.run(0.2);
  hero().kickButtonDown();  // held from here on
  rig.run(0.25);
  EXPECT_TRUE(hero().kick);
  rig.run(0.1);
  EXPECT_FALSE(hero().kick);
  EXPECT_FALSE(rig.legSword->activeSelf());
  EXPECT_FALSE(animator().getBool("kick1"));
}

// Press and release come with no frame between them, and the kick must still run its half second.
TEST_F(HeroMeleeTest, AReleasedKickLastsHalfASecond) {
  hero().kickButtonDown();
  hero().kickBUttonUP();
  rig.run(0.45);
  EXPECT_TRUE(rig.legSword->activeSelf());
  rig.run(0.1);
  EXPECT_FALSE(rig.legSword->activeSelf());
}

TEST_F(HeroMeleeTest, PunchAndKickTogetherShowBothVolumes) {
  hero().PunchButtonDown();
  hero().kickButtonDown();
  rig.frame();
  EXPECT_TRUE(rig.sword->activeSelf());
  EXPECT_TRUE(rig.legSword->activeSelf());
  EXPECT_TRUE(animator().getBool("punch"));
  EXPECT_TRUE(animator().getBool("kick1"));
}

// No frame runs here: the multiplier and the effect change within the calls themselves.
TEST_F(HeroMeleeTest, BoostShowsItsEffectAndEndsOnNormalSpeed) {
  hero().runfast();
  EXPECT_FLOAT_EQ(hero().m_MoveSpeedMultiplier, 2);
  EXPECT_TRUE(rig.flash->activeSelf());
  hero().normalspeed();
  EXPECT_FLOAT_EQ(hero().m_MoveSpeedMultiplier, 1);
  EXPECT_FALSE(rig.flash->activeSelf());
}

// The swing overwrites the boost's 2 with 3 and after about a second sets 1, not the earlier 2. It
// leaves the effect alone, so the flash stays on until normalspeed() is called.
TEST_F(HeroMeleeTest, BoostThenSwingLeavesTheMultiplierAtOneWithTheEffectShown) {
  hero().runfast();
  hero().Rope();
  EXPECT_FLOAT_EQ(hero().m_MoveSpeedMultiplier, 3);
  rig.run(1.05);
  EXPECT_FLOAT_EQ(hero().m_MoveSpeedMultiplier, 1);
  EXPECT_TRUE(rig.flash->activeSelf());
}

TEST_F(HeroMeleeTest, TheLabelShowsTheStoredRopeCountEveryFrame) {
  EXPECT_EQ(rig.ropeLabel->text, "0");
  storeValue("RopeCount", 7);
  rig.frame();
  EXPECT_EQ(rig.ropeLabel->text, "7");
  // The stored count has not changed, so this text is replaced only if the label is written every
  // frame and not just on a change.
  rig.ropeLabel->text = "stale";
  rig.frame();
  EXPECT_EQ(rig.ropeLabel->text, "7");
}

}  // namespace
