// The melee enemy's controller: pursuit within its look radius, punches within the stopping
// distance while fit, one point of damage a second, and the hero getting into a car.
#include <cmath>

#include "game/player/PlayerHealht.h"
#include "game/session/Session.h"
#include "game/vehicles/myScript.h"
#include "tests/enemies/EnemyFixture.h"

using namespace engine;
using namespace enemytest;

namespace {

class EnemyControllerTest : public EnemyFixture {
 protected:
  // Thirty metres is outside the fixture's usual look radius of 10, so a new enemy does not pursue
  // until a test writes a shorter distance or widens the radius.
  EnemyControllerTest() { hero->transform().setPosition({30, 0, 0}); }
  /// Runs one frame acting on `d` as the distance measured the frame before.
  void frameAt(Melee& m, float d, float dt = kFrame) {
    // The controller acts on the stored distance and measures again at the end of the frame, so a
    // value written here lasts one frame and must be rewritten before the next.
    m.controller->distance = d;
    world.runFrame(dt);
  }
  bool punching(const Melee& m) const { return m.animator->getBool("punch"); }
};

// A punch needs both distance <= stopping and health > 2: 1.5 m against 1.5 passes, while health
// of exactly 2 fails even at 1 m.
struct ReachCase {
  const char* what;
  float distance;
  float stopping;
  float health;
  bool punch;
};

TEST_F(EnemyControllerTest, PunchesWithinStoppingDistanceWhileFit) {
  const ReachCase cases[] = {
      {"2 m with a longer stopping distance", 2, 2.5f, 10, true},
      {"2 m beyond a shorter stopping distance", 2, 1.5f, 10, false},
      {"at the stopping distance", 1.5f, 1.5f, 10, true},
      {"health exactly 2", 1, 1.5f, 2, false},
      {"health just above 2", 1, 1.5f, 2.5f, true},
      {"beyond reach", 3, 1.5f, 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The session outlives each enemy, so a punch from the previous row would otherwise still show
    // here.
    session().damagePlayer = false;
    Melee m = melee({0, 0, 0}, c.health, c.stopping);
    // This frame acts on the fixture's distance of 100, so no blow can land before the row's own
    // distance is set.
    frames(1);
    frameAt(m, c.distance);
    EXPECT_EQ(punching(m), c.punch);
    EXPECT_EQ(session().damagePlayer, c.punch) << "a punch lands one point at once";
    // Holds in the rows without a punch too, because even 3 m lies inside the look radius of 10.
    EXPECT_TRUE(m.controller->hit);
    world.destroy(*m.body);
    frames(1);
  }
}

TEST_F(EnemyControllerTest, PursuesAtLookRadiusAndParksBeyondIt) {
  // The radius itself counts as inside: 10 m pursues at speed 6, 10.01 m does not and leaves the
  // speed at -1.
  for (float extra : {0.0f, 0.01f}) {
    SCOPED_TRACE(extra);
    Melee m = melee({0, 0, 0}, 10, 1.5f, 10);
    frames(1);
    frameAt(m, m.controller->lookRadius + extra);
    const bool pursued = extra == 0;
    EXPECT_EQ(m.controller->hit, pursued);
    EXPECT_FLOAT_EQ(m.agent->speed, pursued ? 6.0f : -1.0f);
    if (pursued) {
      EXPECT_NEAR(Vector3::distance(m.agent->destination(), hero->transform().position()), 0, 0.3f);
    }
    world.destroy(*m.body);
    frames(1);
  }
}

TEST_F(EnemyControllerTest, MeasuresTheDistanceAtTheEndOfTheFrame) {
  Melee m = melee({0, 0, 0});
  frames(1);
  EXPECT_NEAR(m.controller->distance, 30, 0.3f);
}

// At 60 frames a second the next blow comes on the first frame after the second has passed.
TEST_F(EnemyControllerTest, DamagesOnceASecondWhileInReach) {
  Melee m = melee({0, 0, 0});
  frames(1);
  std::vector<int> blows;
  // 240 frames are 4 s. With 60 to 62 frames between blows, the fourth falls on frame 186 at the
  // latest and a fifth on frame 240 at the earliest, just past the loop.
  for (int frame = 0; frame < 240; ++frame) {
    frameAt(m, 1);
    if (session().damagePlayer) blows.push_back(frame);
    // Cleared every frame, so a raised flag means a blow in that very frame.
    session().damagePlayer = false;
  }
  ASSERT_EQ(blows.size(), 4u);
  EXPECT_EQ(blows[0], 0);
  for (size_t i = 1; i < blows.size(); ++i) {
    EXPECT_GE(blows[i] - blows[i - 1], 60);
    EXPECT_LE(blows[i] - blows[i - 1], 62);
  }
}

TEST_F(EnemyControllerTest, FacesTheHeroByFrameTimeTimesFive) {
  Melee m = melee({0, 0, 0});
  // With the agent's own turning off, the measured yaw comes from the controller alone.
  m.agent->updateRotation = false;
  hero->transform().setPosition({1, 0, 0});  // along +x; the enemy looks along +z
  frames(1);
  frameAt(m, 1, 0.1f);
  const Vector3 f = m.body->transform().forward();
  EXPECT_NEAR(std::atan2(f.x, f.z) * 180 / 3.14159265f, 45, 0.5f) << "half way at 0.1 s x 5";
}

TEST_F(EnemyControllerTest, GettingIntoACarIsSeenByTheFirstEnemyOnly) {
  Melee a = melee({0, 0, 0});
  Melee b = melee({0, 0, 4});
  frames(1);
  a.controller->distance = b.controller->distance = 1;
  world.runFrame(kFrame);
  ASSERT_TRUE(punching(a));
  ASSERT_TRUE(punching(b));
  // The button flag works once: the first enemy to read it lowers it and stops punching, and the
  // second then finds it already down.
  session().inCar = true;
  session().carButton = true;
  log.clear();
  a.controller->distance = b.controller->distance = 1;
  world.runFrame(kFrame);
  EXPECT_FALSE(session().carButton);
  EXPECT_EQ(log.count("False"), 1) << "one enemy wrote its punch flag";
  EXPECT_FALSE(punching(a));
  EXPECT_TRUE(punching(b)) << "the second enemy never saw the flag";
}

TEST_F(EnemyControllerTest, KeepsRunningToWhereTheHeroGotIntoTheCar) {
  Melee m = melee({0, 0, 0}, 10, 1.5f, 40);
  frames(1);
  // The first frame only measures the 30 m; this one acts on it and sets the destination.
  frames(1);
  const Vector3 seen = m.agent->destination();
  ASSERT_NEAR(Vector3::distance(seen, {30, 0, 0}), 0, 0.3f);
  session().inCar = true;
  // Still inside the look radius of 40, so the unchanged destination is due to the car and not to
  // a hero out of range.
  hero->transform().setPosition({0, 0, 25});
  frames(10);
  EXPECT_TRUE(m.controller->hit);
  EXPECT_NEAR(Vector3::distance(m.agent->destination(), seen), 0, 1e-4f);
  EXPECT_FLOAT_EQ(m.agent->speed, 6);
}

TEST_F(EnemyControllerTest, SwordContactMarksTheEnemyHitUntilTheNextFrame) {
  Melee m = melee({0, 0, 0});
  frames(1);
  ASSERT_FALSE(m.controller->hit);
  auto& notSword = toucher("sword");
  m.controller->onContact(notSword);
  EXPECT_FALSE(m.controller->hit) << "the controller goes by the tag";
  m.controller->onContact(toucher("Fist", "sword"));
  EXPECT_TRUE(m.controller->hit);
  EXPECT_EQ(log.count("working in enemyController"), 1);
  // The hero is about 30 m away, so the next distance check lowers the mark again.
  frames(1);
  EXPECT_FALSE(m.controller->hit);
}

TEST_F(EnemyControllerTest, WithoutAHeroItSaysSoAndStandsIdle) {
  hero->setTag("Untagged");
  Melee m = melee({0, 0, 0});
  frames(20);
  EXPECT_EQ(log.count("EnemyController: no object tagged \"Player\"; Melee stands idle"), 1);
  EXPECT_FALSE(punching(m));
  EXPECT_FALSE(session().damagePlayer);
}

TEST_F(EnemyControllerTest, DebugSphereIsRedAtLookRadius) {
  Melee m = melee({3, 0, 4}, 10, 1.5f, 12);
  const DebugSphere s = m.controller->debugSphere();
  EXPECT_FLOAT_EQ(s.radius, 12);
  EXPECT_EQ(s.color.r, 1);
  EXPECT_EQ(s.color.g, 0);
  EXPECT_NEAR(Vector3::distance(s.center, {3, 0, 4}), 0, 1e-5f);
}

}  // namespace
