// The stickman's health: sword contacts on the shared bar and on the health that decides death,
// the dying laugh and the removal two seconds later.
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "tests/enemies/EnemyFixture.h"

using namespace engine;
using namespace enemytest;

namespace {

// Sets the scene before any stickman exists: one bar that they share, and the hero about 127 units
// from the origin, far beyond the chase distance of 7, so that no chase or attack mixes with the
// health checks.
class StickmanDieTest : public EnemyFixture {
 protected:
  StickmanDieTest() {
    auto& barObject = world.createObject("StickmanBar");
    slider = &barObject.addComponent<Slider>();
    bar = &barObject.addComponent<stickmanSlider>();
    bar->slider = slider;
    hero->transform().setPosition({90, 0, 90});
  }
  // Health is set before the frame in which the stickman starts. Only the health that decides
  // death changes here; CurrentHealth, which feeds the bar, still starts from maxHealth, so the
  // two can differ from the first hit on.
  Stickman standing(float health = 100) {
    Stickman s = stickman({0, 0, 0}, false);
    s.health->health = health;
    frames(1);
    return s;
  }
  // Calls the contact handler directly, so n hits land at one moment without physics or frames in
  // between; each takes 20 points.
  void swords(Stickman& s, int n) {
    for (int i = 0; i < n; ++i) s.health->onContact(sword);
  }

  Slider* slider = nullptr;
  stickmanSlider* bar = nullptr;
  // The name differs from the tag, so a hit from this object can count through its tag alone.
  GameObject& sword = toucher("Fist", "sword");
};

struct KillCase {
  float health;
  int contacts;
  bool dying;
};

TEST_F(StickmanDieTest, DeathAtZeroOrBelow) {
  // The cases sit on both sides of zero: 20 - 20 = 0 dies, while 21 - 20 = 1 and 40.5 - 40 = 0.5
  // live on.
  const KillCase cases[] = {{100, 4, false}, {100, 5, true}, {20, 1, true}, {21, 1, false}, {40.5f, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.health << " after " << c.contacts);
    Stickman s = standing(c.health);
    swords(s, c.contacts);
    EXPECT_FLOAT_EQ(s.health->health, c.health - 20.0f * c.contacts);
    EXPECT_EQ(s.animator->getBool("Laugh"), c.dying);
    seconds(2.1);
    EXPECT_EQ(Object::alive(s.handle), !c.dying);
    // Survivors are removed by hand, so the next case starts without them.
    if (!c.dying) world.destroy(*s.body);
    frames(1);
  }
}

TEST_F(StickmanDieTest, OnlySwordTaggedObjectsHurt) {
  Stickman s = standing();
  auto& namedSword = toucher("sword");  // the name alone is not enough for a stickman
  auto& car = toucher("Car", "CarKiller");
  s.health->onContact(namedSword);
  s.health->onContact(car);
  EXPECT_FLOAT_EQ(s.health->health, 100);
  EXPECT_EQ(s.health->CurrentHealth, 100);
}

TEST_F(StickmanDieTest, BarEmptiesAndTheEnemyGoesTwoSecondsAfterTheFirstLethalHit) {
  Stickman s = standing();
  swords(s, 5);
  EXPECT_EQ(s.health->CurrentHealth, 0);
  EXPECT_FLOAT_EQ(slider->value(), 0);
  seconds(1);
  swords(s, 2);  // every contact counts after death, and starts another routine
  EXPECT_EQ(s.health->CurrentHealth, -40);
  EXPECT_FLOAT_EQ(slider->value(), 0) << "the bar stays empty";
  // This makes 1.95 s since the lethal hit, and the next step 2.05 s. The routines started by the
  // two later hits would end at about 3 s, so it is the first one that removes the enemy.
  seconds(0.95);
  EXPECT_TRUE(Object::alive(s.handle));
  EXPECT_EQ(s.controller->enemy_State, PATROL) << "the controller runs on while it laughs";
  seconds(0.1);
  EXPECT_FALSE(Object::alive(s.handle));
}

TEST_F(StickmanDieTest, DeathWaitsOnGameTime) {
  Stickman s = standing(20);
  swords(s, 1);
  Time::setTimeScale(0);
  seconds(5);
  EXPECT_TRUE(Object::alive(s.handle));
  Time::setTimeScale(1);
  seconds(2.05);
  EXPECT_FALSE(Object::alive(s.handle));
}

TEST_F(StickmanDieTest, TwoStickmenShareOneBarAndALaterOneFillsIt) {
  Stickman a = standing();
  Stickman b = stickman({4, 0, 0}, false);
  b.health->maxHealth = 60;
  frames(1);
  EXPECT_FLOAT_EQ(slider->maxValue, 60) << "the last to start set the bar full with its own maximum";
  EXPECT_FLOAT_EQ(slider->value(), 60);
  EXPECT_EQ(a.health->bar(), b.health->bar());
  // A hit writes the struck stickman's own CurrentHealth to the bar instead of subtracting from
  // what it shows. So a's 80 is held at 60, its third hit gives 40, and b's first hit gives 60 -
  // 20 = 40 again.
  swords(a, 1);
  EXPECT_FLOAT_EQ(slider->value(), 60) << "a's 80 is above the bar's maximum";
  swords(a, 2);
  EXPECT_FLOAT_EQ(slider->value(), 40);
  swords(b, 1);
  EXPECT_FLOAT_EQ(slider->value(), 40);
  swords(b, 1);
  EXPECT_FLOAT_EQ(slider->value(), 20);
  stickman({8, 0, 0}, false);  // activated during play
  frames(1);
  EXPECT_FLOAT_EQ(slider->maxValue, 100);
  EXPECT_FLOAT_EQ(slider->value(), 100);
}

TEST_F(StickmanDieTest, WithoutABarTheHitsStillCount) {
  // The bar goes before the stickman starts, so there is none to find. Two hits then take health
  // from 40 to 0 and CurrentHealth from 100 to 60: the laugh follows health, whatever
  // CurrentHealth says.
  world.destroy(bar->gameObject());
  frames(1);
  Stickman s = standing(40);
  swords(s, 2);
  EXPECT_EQ(s.health->CurrentHealth, 60);
  EXPECT_TRUE(s.animator->getBool("Laugh"));
}

}  // namespace
