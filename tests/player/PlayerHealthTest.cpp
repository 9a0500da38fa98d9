// The hero's health and the failure path, driven by contacts and melee blows.
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "game/enemies/EnemyController.h"
#include "game/session/Session.h"
#include "tests/level/CodeLevel.h"
#include "tests/level/LevelTestSupport.h"

using namespace engine;
using namespace leveltest;

namespace {

// The world is declared before the level and the rules because both are built on it. The
// constructor runs one frame, so a test body begins with the level already started and the bar
// filled.
class PlayerHealthTest : public FreshLaunch {
 protected:
  PlayerHealthTest() : level(world), rules(world, PlaceholderName::OnFailed) { world.runFrame(kFrame); }

  // Calls the contact handler directly, without physics, so the harm lands at once and several
  // touches can fall between two frames. The object is returned so that a test can follow what
  // becomes of it.
  GameObject& touch(const char* tag) {
    auto& other = world.createObject(tag);
    other.setTag(tag);
    level.health->onContact(other);
    return other;
  }
  // Only raises a flag in the session; the health drops when the next frame reads it.
  void blow() { session().damagePlayer = true; }
  float health() const { return level.health->playerHealth; }
  float bar() const { return level.healthBar->fillAmount; }
  int failedAds() const { return requestsWithoutManager(log); }

  World world;
  CodeLevel level;
  OnlyPlacement rules;
};

// The second level gets its health before its first frame, so the bar must be worked out from the
// field at start: 6 of 10 gives 0.6.
TEST_F(PlayerHealthTest, StartShowsTheHealthOnTheBar) {
  EXPECT_FLOAT_EQ(bar(), 1);
  World w;
  CodeLevel other(w);
  other.health->playerHealth = 6;
  w.runFrame(kFrame);
  EXPECT_FLOAT_EQ(other.healthBar->fillAmount, 0.6f);
}

// Each hit costs one point, so after the third the health is 7 and the bar 0.7. Dying and the
// overlay must both switch on at the tenth hit and not before, while the game over panel waits
// about 4 s more.
TEST_F(PlayerHealthTest, TenHitsOfEitherKindKill) {
  for (bool byBlow : {false, true}) {
    SCOPED_TRACE(byBlow ? "melee blows" : "target contacts");
    CaseLaunch launch(store);
    World w;
    // The log is shared by both passes; without this the second would count the first one's lines.
    log.clear();
    CodeLevel l(w);
    OnlyPlacement onlyFailed(w, PlaceholderName::OnFailed);
    w.runFrame(kFrame);
    for (int hit = 1; hit <= 10; ++hit) {
      if (byBlow) {
        session().damagePlayer = true;
      } else {
        auto& target = w.createObject("Enemy");
        target.setTag("Target");
        l.health->onContact(target);
      }
      // A blow needs this frame to be taken. Without it the next blow would raise a flag that is
      // already up, and one hit would be lost.
      w.runFrame(kFrame);
      EXPECT_FLOAT_EQ(l.health->playerHealth, 10.0f - hit);
      EXPECT_NEAR(l.healthBar->fillAmount, (10.0f - hit) / 10, 1e-6);
      EXPECT_EQ(l.health->dying(), hit == 10);
      EXPECT_EQ(l.overPanel->activeSelf(), hit == 10);
    }
    EXPECT_EQ(log.count(byBlow ? "DamageTrue" : "Target Hit"), 10);
    EXPECT_EQ(log.count("Player is dead"), 1);
    EXPECT_FALSE(l.gameOverPanel->activeSelf());
    // The checks at 3.9 s and 4.1 s bracket the 4 s delay.
    runSeconds(w, 3.9);
    EXPECT_FALSE(l.gameOverPanel->activeSelf());
    runSeconds(w, 0.2);
    EXPECT_TRUE(l.gameOverPanel->activeSelf());
    EXPECT_EQ(requestsWithoutManager(log), 1);
  }
}

// The flag holds no count, so two blows before a frame merge into one and health goes from 10 to
// 9. The second frame shows that the flag was lowered and does not hurt again.
TEST_F(PlayerHealthTest, TwoBlowsInOneFrameCostOnePoint) {
  blow();
  blow();
  world.runFrame(kFrame);
  EXPECT_FLOAT_EQ(health(), 9);
  EXPECT_FALSE(session().damagePlayer);
  world.runFrame(kFrame);
  EXPECT_FLOAT_EQ(health(), 9);
}

// A death area sets health to 0 but neither starts the death nor redraws the bar. The next hit
// takes it to -1, and only then does the bar drop to 0 and the death begin. First aid refills to
// the full 10, here from 8.
TEST_F(PlayerHealthTest, ContactTable) {
  struct Case {
    const char* name;
    std::vector<const char*> contacts;  // tags touched in order; "blow" is a melee blow
    float health;
    float bar;
    bool dying;
    bool overlay;
  };
  const Case cases[] = {
      {"death area alone: lives on, the bar keeps the old health", {"DeathArea"}, 0, 1, false, false},
      {"death area then one blow", {"DeathArea", "blow"}, -1, 0, true, true},
      {"death area then a target", {"DeathArea", "Target"}, -1, 0, true, true},
      {"first aid after a hit", {"Target", "Target", "medikit"}, 10, 1, false, false},
      {"untagged and coin contacts do nothing", {"Untagged", "Coin"}, 10, 1, false, false},
      {"water: overlay, no harm", {"water"}, 10, 1, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CaseLaunch launch(store);
    World w;
    CodeLevel l(w);
    w.runFrame(kFrame);
    for (const char* tag : c.contacts) {
      // Compared as a string, since comparing the two pointers would not compare the text.
      if (std::string(tag) == "blow") {
        session().damagePlayer = true;
      } else {
        auto& other = w.createObject(tag);
        other.setTag(tag);
        l.health->onContact(other);
      }
      w.runFrame(kFrame);
    }
    EXPECT_FLOAT_EQ(l.health->playerHealth, c.health);
    EXPECT_FLOAT_EQ(l.healthBar->fillAmount, c.bar);
    EXPECT_EQ(l.health->dying(), c.dying);
    EXPECT_EQ(l.overPanel->activeSelf(), c.overlay);
  }
}

// The ten touches run no frame, so the hero dies before any time passes. First aid then refills
// health and bar but does not undo dying, which is why ten further hits empty the bar without a
// second death line in the log.
TEST_F(PlayerHealthTest, FirstAidIsUsedUpAndAfterDeathRestoresTheBarOnly) {
  for (int i = 0; i < 10; ++i) touch("Target");
  ASSERT_TRUE(level.health->dying());
  GameObject& kit = touch("medikit");
  // Taken while the kit still exists; after the frame the plain reference must not be used,
  // whereas the Ref can be tested.
  Ref<GameObject> kitRef = &kit;
  EXPECT_FLOAT_EQ(health(), 10);
  EXPECT_FLOAT_EQ(bar(), 1);
  world.runFrame(kFrame);
  EXPECT_FALSE(kitRef) << "the pickup is gone at the end of the frame";
  for (int i = 0; i < 10; ++i) touch("Target");
  EXPECT_FLOAT_EQ(bar(), 0);
  EXPECT_EQ(log.count("Player is dead"), 1) << "no second death sequence";
}

// Times are counted from the first start. A second start must not restart the 4 s wait: with water
// at 0 and a time-out at 2, the panel is due at 4 s, not 6. The last 6 s leave room for a second
// request to show itself.
TEST_F(PlayerHealthTest, FailurePanelAndItsAdComeOnceWhateverStartsThePathAgain) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, const char*>> starts;  // (time after the first, what)
  };
  const Case cases[] = {
      {"water twice", {{0, "water"}, {1.5, "water"}}},
      {"water then time-out", {{0, "water"}, {2, "timeout"}}},
      {"time-out then death", {{0, "timeout"}, {1, "death"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CaseLaunch launch(store);
    World w;
    log.clear();
    CodeLevel l(w);
    OnlyPlacement onlyFailed(w, PlaceholderName::OnFailed);
    w.runFrame(kFrame);
    double now = 0;
    int overlays = 0;
    for (auto& [at, what] : c.starts) {
      // Runs only the gap since the previous start, for example 1.5 s between the two water
      // contacts.
      runSeconds(w, at - now);
      now = at;
      l.overPanel->setActive(false);  // so each start can be seen showing it
      std::string kind = what;
      if (kind == "water") {
        auto& water = w.createObject("Water");
        water.setTag("water");
        l.health->onContact(water);
      } else if (kind == "timeout") {
        l.health->Gamover();
      } else {
        l.health->playerHealth = 1;  // the last blow, so the death lands at its time
        session().damagePlayer = true;
        // This frame is not added to the running time, so the death case is 1/60 s ahead; the 0.1
        // s margin before the panel covers it.
        w.runFrame(kFrame);
        ASSERT_TRUE(l.health->dying());
      }
      overlays += l.overPanel->activeSelf();
    }
    EXPECT_EQ(overlays, static_cast<int>(c.starts.size())) << "the overlay comes with every start";
    runSeconds(w, 3.9 - now);
    EXPECT_FALSE(l.gameOverPanel->activeSelf());
    EXPECT_EQ(failedAds(), 0);
    runSeconds(w, 0.2);
    EXPECT_TRUE(l.gameOverPanel->activeSelf()) << "4 s after the first start";
    runSeconds(w, 6);
    EXPECT_EQ(requestsWithoutManager(log), 1);
  }
}

// The time-out path marks the level failed without touching health, so ten hits are still needed
// to die. Each 5 s run outlasts the 4 s delay, which lets the death's own call arrive before the
// requests are counted.
TEST_F(PlayerHealthTest, TimeOutIsNotADeathAndALaterDeathStillRunsItsSequence) {
  level.health->Gamover();
  EXPECT_FALSE(level.health->dying());
  EXPECT_FALSE(log.has("Player is dead"));
  runSeconds(world, 5);
  EXPECT_TRUE(level.health->failed());
  for (int i = 0; i < 10; ++i) touch("Target");
  EXPECT_TRUE(level.health->dying());
  EXPECT_EQ(log.count("Player is dead"), 1);
  runSeconds(world, 5);
  EXPECT_EQ(failedAds(), 1) << "the death's own OverPanel call does nothing";
}

// The checks fall at about 0.67 s and 0.77 s after the blow, on either side of 0.7 s.
TEST_F(PlayerHealthTest, BloodShowsForSevenTenthsOfASecondAfterABlow) {
  blow();
  world.runFrame(kFrame);
  EXPECT_TRUE(level.blood->activeSelf());
  runSeconds(world, 0.65);
  EXPECT_TRUE(level.blood->activeSelf());
  runSeconds(world, 0.1);
  EXPECT_FALSE(level.blood->activeSelf());
}

// The flag is obeyed every frame, even with the 0.7 s still running. Once it is lowered, a new
// blow shows the blood as usual.
TEST_F(PlayerHealthTest, BloodStaysHiddenWhileCarButtonIsSetEvenMidRoutine) {
  blow();
  world.runFrame(kFrame);
  ASSERT_TRUE(level.blood->activeSelf());
  session().carButton = true;
  world.runFrame(kFrame);
  EXPECT_FALSE(level.blood->activeSelf());
  level.blood->setActive(true);  // anything showing it again is undone the next frame
  world.runFrame(kFrame);
  EXPECT_FALSE(level.blood->activeSelf());
  session().carButton = false;
  blow();
  world.runFrame(kFrame);
  EXPECT_TRUE(level.blood->activeSelf());
}

// Both waits run on scaled time, so ten seconds of frames at scale 0 use up neither the 0.7 s nor
// the 4 s. The scale is static and has to go back to 1 for the waits to finish.
TEST_F(PlayerHealthTest, PauseHoldsTheBloodAndTheFailurePanel) {
  blow();
  level.health->Gamover();
  world.runFrame(kFrame);
  Time::setTimeScale(0);
  runSeconds(world, 10);
  EXPECT_TRUE(level.blood->activeSelf());
  EXPECT_FALSE(level.gameOverPanel->activeSelf());
  Time::setTimeScale(1);
  runSeconds(world, 4.1);
  EXPECT_FALSE(level.blood->activeSelf());
  EXPECT_TRUE(level.gameOverPanel->activeSelf());
}

}  // namespace
