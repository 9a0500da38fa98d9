// The rope swing and its timeline, rope refills, the rope panel, the tornado and the traffic catch.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/TornadoScript.h"
#include "sdk/vehicles/WaypointFollower.h"
#include "tests/player/HeroRig.h"

using namespace engine;
using namespace herotest;

namespace {

// The rig settles for half a second before each test body, so the hero already stands on the floor
// when a power is used.
class HeroPowersTest : public leveltest::FreshLaunch {
 protected:
  HeroPowersTest() : rig(world) { rig.settle(); }
  ThirdPersonCharacter& hero() { return *rig.character; }
  Animator& animator() { return *rig.hero->getComponent<Animator>(); }
  ParticleSystem& effect() { return *rig.tornadoEffect->getComponent<ParticleSystem>(); }

  // Must stay above rig: members are built in declaration order, and the rig is built from this
  // world and keeps a reference to it.
  World world;
  HeroRig rig;
};

TEST_F(HeroPowersTest, ARunningSwingLosesAllHorizontalSpeedAndRisesAtItsSpeed) {
  rig.axis("Vertical", 1);
  rig.run(1);
  // Makes sure there is forward speed to lose; for a standing hero the zero checks below would
  // prove nothing.
  ASSERT_GT(rig.velocity().z, 3);
  hero().Rope();
  EXPECT_FLOAT_EQ(rig.velocity().x, 0);
  EXPECT_FLOAT_EQ(rig.velocity().z, 0);
  // The expected 8 is the m_Speed that the rig gives the character, not the running speed before
  // the swing.
  EXPECT_FLOAT_EQ(rig.velocity().y, 8);
  EXPECT_TRUE(rig.rope->activeSelf());
  EXPECT_FALSE(rig.ropeButton->interactable);
  EXPECT_TRUE(animator().getCurrentAnimatorStateInfo(0).isName("Fly"));
}

// Each step is checked 0.05 s before and after it is due. Counted from the press, the speed
// multiplier drops from 3 to 1 at 1 s, the rope hides at 2 s (checks at 1.95 and 2.05) and the
// button comes back at 4 s (checks at 3.95 and 4.05).
TEST_F(HeroPowersTest, TheSwingRunsOnItsTimeline) {
  hero().Rope();
  rig.run(0.95);
  EXPECT_FLOAT_EQ(hero().m_MoveSpeedMultiplier, 3);
  rig.run(0.1);
  EXPECT_FLOAT_EQ(hero().m_MoveSpeedMultiplier, 1);
  rig.run(0.9);
  EXPECT_TRUE(rig.rope->activeSelf());
  rig.run(0.1);
  EXPECT_FALSE(rig.rope->activeSelf());
  rig.run(1.9);
  EXPECT_FALSE(rig.ropeButton->interactable);
  rig.run(0.1);
  EXPECT_TRUE(rig.ropeButton->interactable);
}

TEST_F(HeroPowersTest, TheSwingSpendsNoRope) {
  storeValue("RopeCount", 3);
  hero().Rope();
  // Runs past the button's return at 4 s, so a rope taken late in the swing would show as well.
  rig.run(4.2);
  EXPECT_EQ(stored("RopeCount"), 3);
}

TEST_F(HeroPowersTest, SwingPlusRefillsAndShowsTenAtOnce) {
  hero().SwingPlus();
  EXPECT_EQ(stored("RopeCount"), 10);
  // No frame runs between the call and this check, so the label has to be written by the call
  // itself.
  EXPECT_EQ(rig.ropeLabel->text, "10");
}

TEST_F(HeroPowersTest, CoinsPurchaseNeedsFiveHundredCoinsAndRoomForRopes) {
  struct Case {
    const char* what;
    int score;
    int ropes;  // -1: no stored count
    int after;
    bool notice;
  };
  // The notice covers both refusals: 499 coins are one too few, and 500 coins are refused while 10
  // ropes are held. A purchase fills up to 10 and doesn't add 10, so 9 ropes become 10, not 19.
  const Case cases[] = {
      {"499 coins", 499, 3, 3, true},
      {"500 coins, already 10", 500, 10, 10, true},
      {"500 coins, no stored count", 500, -1, 10, false},
      {"500 coins, 9 ropes", 500, 9, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::MemorySettingsStore caseStore;
    leveltest::CaseLaunch launch(caseStore);
    World w;
    HeroRig r(w);
    r.frame();
    // Written after the first frame, so the purchase has to go by the values stored at the time of
    // the press.
    caseStore.setInt("Score", c.score);
    if (c.ropes >= 0) caseStore.setInt("RopeCount", c.ropes);
    r.character->CoinsPurchase();
    EXPECT_EQ(caseStore.getInt("RopeCount"), c.after);
    EXPECT_EQ(caseStore.getInt("Score"), c.score);  // the balance is tested, not taken
    EXPECT_EQ(r.notEnoughCash->activeSelf(), c.notice);
    // The notice stays for 2 s, checked at 1.95 and 2.05. Where a purchase succeeded, the same
    // checks show that no notice turns up late.
    r.run(1.95);
    EXPECT_EQ(r.notEnoughCash->activeSelf(), c.notice);
    r.run(0.1);
    EXPECT_FALSE(r.notEnoughCash->activeSelf());
  }
}

TEST_F(HeroPowersTest, ThePanelOpensAndCloses) {
  hero().panelSshow();
  EXPECT_TRUE(rig.panel->activeSelf());
  hero().panelHide();
  EXPECT_FALSE(rig.panel->activeSelf());
}

TEST_F(HeroPowersTest, TheTornadoWaitsAtTargetSpinsThenRacesForward) {
  EXPECT_FALSE(effect().isPlaying());
  // The rig doesn't place the effect itself; by the end of the settling frames it is at the
  // target, 4 ahead of the hero.
  EXPECT_NEAR(rig.tornadoEffect->transform().position().z, 4, 1e-4);
  rig.hero->transform().setEulerAngles({0, 90, 0});
  hero().TornadoON();
  EXPECT_TRUE(rig.tornadoBody->activeSelf());
  EXPECT_TRUE(effect().isPlaying());
  EXPECT_TRUE(animator().getCurrentAnimatorStateInfo(0).isName("TornadoFire"));
  EXPECT_NEAR(rig.tornadoEffect->transform().position().x, 4, 1e-3);  // target, turned with the hero
  // The tornado stands still until 3 s and then moves for 6 s more: still at 2.95, racing at 3.05,
  // shown at 8.95 and hidden at 9.05.
  rig.run(2.95);
  EXPECT_NEAR(rig.tornadoBody->getComponent<RigidBody>()->velocity().magnitude(), 0, 1e-4);
  rig.run(0.1);
  const Vector3 v = rig.tornadoBody->getComponent<RigidBody>()->velocity();
  // A quarter turn about y points the hero's forward along +x, so the whole speed of 10 is in x
  // and none in z.
  EXPECT_NEAR(v.x, 10, 1e-3);
  EXPECT_NEAR(v.z, 0, 1e-3);
  rig.run(5.9);
  EXPECT_TRUE(rig.tornadoBody->activeSelf());
  rig.run(0.1);
  EXPECT_FALSE(rig.tornadoBody->activeSelf());
  EXPECT_FALSE(effect().isPlaying());
}

// The second press comes at 5 s, but the first run still ends at 9 s and hides the body only 4 s
// into the second. The second run's own end falls at 5 + 9 = 14 s, just before the last check at
// 14.05.
TEST_F(HeroPowersTest, ASecondTornadoIsHiddenByTheFirstRunsEnd) {
  hero().TornadoON();
  rig.run(5);
  hero().TornadoON();
  rig.run(3.95);
  EXPECT_TRUE(rig.tornadoBody->activeSelf());
  rig.run(0.1);  // 9 s after the first press
  EXPECT_FALSE(rig.tornadoBody->activeSelf());
  rig.run(5);  // the second run's own end changes nothing more
  EXPECT_FALSE(rig.tornadoBody->activeSelf());
}

class TornadoCatchTest : public leveltest::FreshLaunch {
 protected:
  TornadoCatchTest() {
    // The catch is expected to make the car a child of this object. The space at the end is part
    // of the name.
    spinner = &world.createObject("Rotate ");
    car = &world.createObject("Traffic Car");
    car->setTag("Traffic");
    car->addComponent<SphereCollider>().setIsTrigger(true);
    follower = &car->addComponent<WaypointFollower>();
    script = &car->addComponent<TornadoScript>();
    world.runFrame(kFrame);
  }

  World world;
  GameObject* spinner = nullptr;
  GameObject* car = nullptr;
  WaypointFollower* follower = nullptr;
  TornadoScript* script = nullptr;
};

TEST_F(TornadoCatchTest, TheTornadoCarriesTheCarOffAndRemovesItFourSecondsLater) {
  auto& tornado = world.createObject("Tornado");
  script->onContact(tornado);
  EXPECT_TRUE(log.has("Traffic Hit"));
  EXPECT_EQ(car->transform().parent(), &spinner->transform());
  EXPECT_FALSE(follower->enabled());
  // Taken while the car is alive: the plain pointer would dangle after the removal, whereas the
  // Ref then reads as null.
  Ref<GameObject> caught(car);
  leveltest::runSeconds(world, 3.9);
  EXPECT_TRUE(caught.get());
  leveltest::runSeconds(world, 0.2);
  EXPECT_FALSE(caught.get());
}

TEST_F(TornadoCatchTest, ATaggedButDifferentlyNamedObjectCatchesNothing) {
  auto& other = world.createObject("Whirlwind");
  other.setTag("Tornado");
  script->onContact(other);
  EXPECT_FALSE(log.has("Traffic Hit"));
  EXPECT_EQ(car->transform().parent(), nullptr);
  EXPECT_TRUE(follower->enabled());
  // Longer than the 4 s after which a caught car is removed, so finding the script again shows
  // that no removal was started.
  leveltest::runSeconds(world, 4.5);
  EXPECT_EQ(world.findObjectOfType<TornadoScript>(), script);
}

TEST_F(TornadoCatchTest, TheTornadosTriggerReachesTheCarThroughPhysics) {
  auto& tornado = world.createObject("Tornado");
  // From 5 away at 10 a second the tornado reaches the car at the origin after 0.5 s, and the 0.6
  // s run carries it through. The other catch tests call onContact themselves; here the moving
  // trigger has to cause it.
  tornado.transform().setPosition({0, 0, 5});
  auto& body = tornado.addComponent<RigidBody>();
  body.setUseGravity(false);
  auto& trigger = tornado.addComponent<SphereCollider>();
  trigger.setIsTrigger(true);
  trigger.setRadius(1);
  world.runFrame(kFrame);
  body.setVelocity({0, 0, -10});
  leveltest::runSeconds(world, 0.6);
  EXPECT_TRUE(log.has("Traffic Hit"));
  EXPECT_EQ(car->transform().parent(), &spinner->transform());
}

}  // namespace
