// The hero's actions on keys reach the same operations as the on-screen buttons.
#include <gtest/gtest.h>

#include "engine/core/EventBinding.h"
#include "game/player/HeroKeyboard.h"
#include "tests/player/HeroRig.h"

using namespace engine;
using namespace herotest;

namespace {

// Adds the keyboard component to a ready hero and presses simulated keys through the rig, then
// looks at the hero's objects and speed multiplier. The world is declared before the rig because
// the rig is built inside it.
class HeroKeysTest : public leveltest::FreshLaunch {
 protected:
  HeroKeysTest() : rig(world) {
    keys = &rig.hero->addComponent<HeroKeyboard>();
    rig.settle();
  }
  ThirdPersonCharacter& hero() { return *rig.character; }

  World world;
  HeroRig rig;
  HeroKeyboard* keys = nullptr;
};

TEST_F(HeroKeysTest, HeldKeysPunchKickAndBoostWhileHeld) {
  struct Case {
    KeyCode key;
    const char* what;
  };
  for (Case c : {Case{KeyCode::J, "punch"}, Case{KeyCode::K, "kick"}, Case{KeyCode::LeftShift, "boost"}}) {
    SCOPED_TRACE(c.what);
    // Tells whether the action of the current key is showing. The boost counts only when both the
    // multiplier and its effect are on.
    auto on = [&] {
      if (c.key == KeyCode::J) return rig.sword->activeSelf();
      if (c.key == KeyCode::K) return rig.legSword->activeSelf();
      return hero().m_MoveSpeedMultiplier == 2 && rig.flash->activeSelf();
    };
    rig.key(c.key, true);
    rig.run(0.1);
    EXPECT_TRUE(on());
    rig.key(c.key, false);
    rig.run(0.1);
    // The kick outlasts its key by half a second.
    EXPECT_EQ(on(), c.key == KeyCode::K);
    // By now 0.6 s have passed since the release, beyond the kick's extra half second, so all
    // three actions must be over.
    rig.run(0.5);
    EXPECT_FALSE(on());
  }
}

TEST_F(HeroKeysTest, TheRopeKeyGoesThroughTheRopeButtonAndRestsWithIt) {
  // The key acts through the button's click event, so without this listener no swing would start.
  rig.ropeButton->onClick.addListener([this] { hero().Rope(); });
  rig.key(KeyCode::R, true);
  rig.frame();
  rig.key(KeyCode::R, false);
  rig.frame();
  EXPECT_FLOAT_EQ(hero().m_MoveSpeedMultiplier, 3);
  EXPECT_TRUE(rig.rope->activeSelf());
  // The swing's multiplier of 3 has dropped back to 1, which lets the second press show whether a
  // new swing begins.
  rig.run(1.5);
  ASSERT_FLOAT_EQ(hero().m_MoveSpeedMultiplier, 1);
  rig.key(KeyCode::R, true);  // the button rests until 4 s after the swing
  rig.frame();
  rig.key(KeyCode::R, false);
  rig.frame();
  EXPECT_FLOAT_EQ(hero().m_MoveSpeedMultiplier, 1);
}

TEST_F(HeroKeysTest, TheTornadoKeyRaisesTheTornado) {
  rig.key(KeyCode::T, true);
  rig.frame();
  EXPECT_TRUE(rig.tornadoBody->activeSelf());
}

}  // namespace
