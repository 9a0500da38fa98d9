// The stickman's patrol, chase and attack: the distances that switch them, the strike interval
// and what the animator is told.
#include <cmath>

#include "engine/physics/Collider.h"
#include "game/enemies/HitPoints.h"
#include "game/enemies/PatrolDice.h"
#include "tests/enemies/EnemyFixture.h"

using namespace engine;
using namespace enemytest;

namespace {

class StickmanControllerTest : public EnemyFixture {
 protected:
  /// An agent-less stickman at the origin (nothing moves it) with the hero far away.
  Stickman still() {
    Stickman s = stickman({0, 0, 0}, false, false);
    heroAt(*s.body, 50);
    return s;
  }
  void attackFromStart(Stickman& s) {
    heroAt(*s.body, 1);
    world.runFrame(0.25f);
    ASSERT_EQ(s.controller->enemy_State, ATTACK);
  }
};

struct EntryCase {
  float distance;
  EnemyState after;
};

// One frame from a fresh start: a patrol that turns into a chase runs its chase step in the
// same frame, and a chase that turns into an attack its attack step.
TEST_F(StickmanControllerTest, FirstFrameFollowsTheStatesInOrder) {
  const EntryCase cases[] = {{7.0f, CHASE}, {7.01f, PATROL}, {1.8f, ATTACK}, {1.81f, CHASE}, {0, ATTACK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    Stickman s = still();
    heroAt(*s.body, c.distance);
    world.runFrame(kFrame);
    EXPECT_EQ(s.controller->enemy_State, c.after);
    // The first attack step strikes at once: the timer started full.
    EXPECT_EQ(s.controller->attackTimer() == 0, c.after == ATTACK);
    world.destroy(*s.body);
    frames(1);
  }
}

TEST_F(StickmanControllerTest, AttackEndsOnlyBeyondTheMargin) {
  for (float extra : {0.0f, 0.01f}) {
    SCOPED_TRACE(extra);
    Stickman s = still();
    attackFromStart(s);
    const float edge = s.controller->attack_Distance + s.controller->chase_After_Attack_Distance;
    heroAt(*s.body, edge + extra);
    world.runFrame(kFrame);
    EXPECT_EQ(s.controller->enemy_State, extra > 0 ? CHASE : ATTACK);
    world.destroy(*s.body);
    frames(1);
  }
}

TEST_F(StickmanControllerTest, ChaseGivesUpBeyondChaseDistanceOnTheNextFrame) {
  Stickman s = still();
  heroAt(*s.body, 5);
  world.runFrame(kFrame);
  ASSERT_EQ(s.controller->enemy_State, CHASE);
  heroAt(*s.body, 7);
  world.runFrame(kFrame);
  EXPECT_EQ(s.controller->enemy_State, CHASE);
  heroAt(*s.body, 7.5f);
  world.runFrame(kFrame);
  EXPECT_EQ(s.controller->enemy_State, PATROL);
  EXPECT_FLOAT_EQ(s.controller->chase_Distance, 7);
}

// Frames of a quarter second add up exactly, so "more than 2 s" is checked to the frame.
TEST_F(StickmanControllerTest, NextStrikeComesAfterMoreThanTheInterval) {
  Stickman s = still();
  attackFromStart(s);
  for (int frame = 1; frame <= 8; ++frame) {
    world.runFrame(0.25f);
    EXPECT_FLOAT_EQ(s.controller->attackTimer(), 0.25f * frame) << "frame " << frame;
  }
  world.runFrame(0.25f);
  EXPECT_EQ(s.controller->attackTimer(), 0) << "the ninth frame passes 2 s and strikes";
}

// At the hero's back the strikes come at half pace; in front or beside, at the usual one.
TEST_F(StickmanControllerTest, AtTheHerosBackTheStrikeIntervalRunsAtHalfPace) {
  struct Case {
    const char* what;
    float heroYaw;  // the stickman stands along -x from the hero
    float perFrame;
  };
  for (const Case c :
       {Case{"facing it", -90, 0.25f}, Case{"beside it", 0, 0.25f}, Case{"its back turned", 90, 0.125f}}) {
    SCOPED_TRACE(c.what);
    Stickman s = still();
    attackFromStart(s);
    hero->transform().setRotation(Quaternion::euler(0, c.heroYaw, 0));
    for (int frame = 1; frame <= 4; ++frame) {
      world.runFrame(0.25f);
      EXPECT_FLOAT_EQ(s.controller->attackTimer(), c.perFrame * frame) << "frame " << frame;
    }
    world.destroy(*s.body);
    hero->transform().setRotation(Quaternion::identity());
    world.runFrame(0.25f);
  }
}

TEST_F(StickmanControllerTest, StrikeIntervalCarriesOverALeftAttack) {
  Stickman s = still();
  attackFromStart(s);
  for (int i = 0; i < 3; ++i) world.runFrame(0.25f);  // 0.75 s counted
  heroAt(*s.body, 5);
  world.runFrame(0.25f);  // the attack step counts 1.0 s and turns to a chase
  ASSERT_EQ(s.controller->enemy_State, CHASE);
  world.runFrame(0.25f);  // chasing: the attack timer stands
  EXPECT_FLOAT_EQ(s.controller->attackTimer(), 1.0f);
  heroAt(*s.body, 1);
  world.runFrame(0.25f);
  ASSERT_EQ(s.controller->enemy_State, ATTACK);
  EXPECT_FLOAT_EQ(s.controller->attackTimer(), 1.25f) << "neither restarted nor full again";
  for (int i = 0; i < 3; ++i) world.runFrame(0.25f);
  EXPECT_FLOAT_EQ(s.controller->attackTimer(), 2.0f);
  world.runFrame(0.25f);
  EXPECT_EQ(s.controller->attackTimer(), 0);
}

TEST_F(StickmanControllerTest, TimersStartFullAndChaseDistanceIsCaptured) {
  Stickman s = stickman({0, 0, 0}, false, false);
  s.controller->chase_Distance = 9;
  s.controller->patrol_For_This_Time = 3;
  heroAt(*s.body, 50);
  world.runFrame(kFrame);
  EXPECT_EQ(s.controller->patrolTimer(), 0) << "the first patrol frame drew a destination";
  EXPECT_FLOAT_EQ(s.controller->attackTimer(), 2);
  EXPECT_FLOAT_EQ(s.controller->currentChaseDistance(), 9);
}

// "Walk" follows the agent's own velocity: a destination on the spot leaves it standing.
TEST_F(StickmanControllerTest, WalkShowsOnlyWhileTheAgentMoves) {
  for (float radius : {0.0f, 20.0f}) {
    SCOPED_TRACE(radius);
    Stickman s = stickman({0, 0, 0});
    s.controller->patrol_Radius_Min = s.controller->patrol_Radius_Max = radius;
    heroAt(*s.body, 80);
    frames(30);
    EXPECT_EQ(s.controller->enemy_State, PATROL);
    EXPECT_EQ(s.animator->getBool("Walk"), radius > 0);
    world.destroy(*s.body);
    frames(1);
  }
}

// "Run" follows the agent's own velocity, not the state: an agent that cannot move (held at a
// speed of 0) chases without running.
TEST_F(StickmanControllerTest, RunShowsOnlyWhileTheChaseMoves) {
  for (float speed : {4.0f, 0.0f}) {
    SCOPED_TRACE(speed);
    Stickman s = stickman({0, 0, 0});
    s.controller->walk_Speed = 0;
    s.controller->run_Speed = speed;
    hero->transform().setPosition({6.5f, 0, 0});
    frames(10);
    ASSERT_EQ(s.controller->enemy_State, CHASE);
    EXPECT_EQ(s.animator->getBool("Run"), speed > 0);
    EXPECT_FALSE(s.animator->getBool("Walk"));
    world.destroy(*s.body);
    frames(1);
  }
}

TEST_F(StickmanControllerTest, GivingUpAChaseDrawsAFreshDestinationAtOnce) {
  Stickman s = stickman({0, 0, 0});
  hero->transform().setPosition({5, 0, 0});
  frames(2);
  ASSERT_EQ(s.controller->enemy_State, CHASE);
  const Vector3 far{60, 0, 0};
  hero->transform().setPosition(far);
  frames(1);
  ASSERT_EQ(s.controller->enemy_State, PATROL);
  // The last chase step aimed at the chaser's own side of the hero.
  EXPECT_LT(Vector3::distance(s.agent->destination(), far), s.controller->surround_Radius + 0.5f);
  frames(1);
  EXPECT_EQ(s.controller->patrolTimer(), 0) << "drawn in the first patrol frame";
  EXPECT_GT(Vector3::distance(s.agent->destination(), far), 0.5f);
}

TEST_F(StickmanControllerTest, PatrolDestinationsStayWithinTheRadiusOnTheMesh) {
  Stickman s = stickman({0, 0, 0});
  s.controller->patrol_Radius_Min = s.controller->patrol_Radius_Max = 20;
  heroAt(*s.body, 90);
  frames(1);
  for (int i = 0; i < 40; ++i) {
    s.controller->SetNewRandomDestination();
    const Vector3 d = s.agent->destination();
    // The point lies within r of the enemy and the sample within r of the point.
    EXPECT_LE(Vector3::distance(d, s.body->transform().position()), 40.01f);
    EXPECT_NEAR(d.y, 0, 0.3f) << "on the ground";
  }
}

TEST(PatrolDiceTest, RadiusRangeIncludesBothEnds) {
  EXPECT_FLOAT_EQ(PatrolDice::rangeAt(20, 60, 0), 20);
  EXPECT_FLOAT_EQ(PatrolDice::rangeAt(20, 60, PatrolDice::kSteps), 60);
  EXPECT_FLOAT_EQ(PatrolDice::rangeAt(20, 60, PatrolDice::kSteps / 2), 40);
  PatrolDice dice(7);
  for (int i = 0; i < 1000; ++i) {
    const float r = dice.range(20, 60);
    EXPECT_GE(r, 20);
    EXPECT_LE(r, 60);
    EXPECT_LE(dice.insideUnitSphere().magnitude(), 1.0f);
  }
}

TEST_F(StickmanControllerTest, WithoutAHeroItSaysSoOnceAndStandsIdle) {
  hero->setTag("Untagged");
  Stickman s = stickman({0, 0, 0});
  frames(30);
  EXPECT_EQ(log.count("StickmanController: no object tagged \"Player\"; Stickman stands idle"), 1);
  EXPECT_EQ(s.controller->enemy_State, PATROL);
  EXPECT_FALSE(s.controller->hasTarget());
  EXPECT_FALSE(s.animator->getBool("Walk"));
}

// The level switches its layout on before its hero: the hero found before the first frame counts.
TEST_F(StickmanControllerTest, AHeroSwitchedOnBeforeTheFirstFrameIsFound) {
  hero->setActive(false);
  Stickman s = stickman({0, 0, 0}, false, false);
  hero->setActive(true);
  heroAt(*s.body, 1);
  frames(1);
  EXPECT_TRUE(s.controller->hasTarget());
  EXPECT_EQ(s.controller->enemy_State, ATTACK);
  EXPECT_EQ(log.count("StickmanController: no object tagged \"Player\"; Stickman stands idle"), 0);
}

struct AnimCase {
  const char* parameter;
  void (*call)(stickmananimation&, bool);
};

TEST_F(StickmanControllerTest, AnimationWrapperSetsOneParameterEach) {
  const AnimCase cases[] = {
      {"Walk", [](stickmananimation& a, bool v) { a.Walk(v); }},
      {"Run", [](stickmananimation& a, bool v) { a.Run(v); }},
      {"Laugh", [](stickmananimation& a, bool v) { a.Laugh(v); }},
      {"Hit", [](stickmananimation& a, bool v) { a.Hit(v); }},
      {"Death", [](stickmananimation& a, bool v) { a.Death(v); }},
  };
  Stickman s = stickman({0, 0, 0}, false, false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameter);
    c.call(*s.animation, true);
    EXPECT_TRUE(s.animator->getBool(c.parameter));
    for (const auto& other : cases)
      if (other.parameter != c.parameter) {
        EXPECT_FALSE(s.animator->getBool(other.parameter));
      }
    c.call(*s.animation, false);
    EXPECT_FALSE(s.animator->getBool(c.parameter));
  }
  s.animation->Attack();
  EXPECT_TRUE(s.animator->getBool("Attack"));
}

}  // namespace

namespace {

TEST_F(StickmanControllerTest, HitPointsOnlyDescribeAGreenSphere) {
  auto& go = world.createObject("Marker");
  go.transform().setPosition({2, 0, 5});
  auto& marker = go.addComponent<HitPoints>();
  EXPECT_FLOAT_EQ(marker.lookRadius, 2);
  marker.lookRadius = 3.5f;
  const DebugSphere s = marker.debugSphere();
  EXPECT_FLOAT_EQ(s.radius, 3.5f);
  EXPECT_EQ(s.color, Color::green());
  EXPECT_NEAR(Vector3::distance(s.center, {2, 0, 5}), 0, 1e-5f);
  frames(5);
  EXPECT_NEAR(Vector3::distance(go.transform().position(), {2, 0, 5}), 0, 1e-6f) << "nothing happens in play";
}

// A pack is who stands within the call radius when the level starts: the one that notices the
// hero calls the others in from beyond their own chase distance; one farther off, or one that
// fights alone, keeps its patrol. A called chase reaches the hero, and the chase distance is the
// stickman's own again once that chase ends.
TEST_F(StickmanControllerTest, TheOneThatNoticesTheHeroCallsItsPackIn) {
  struct Case {
    const char* what;
    float callRadius;
    EnemyState fellow, farOne;
  };
  for (const Case c : {Case{"a pack", 5, CHASE, PATROL}, Case{"each alone", 0, PATROL, PATROL}}) {
    SCOPED_TRACE(c.what);
    Stickman noticing = stickman({0, 0, 0}, false, false);
    Stickman fellow = stickman({3, 0, 0}, false, false);
    Stickman farOne = stickman({12, 0, 0}, false, false);
    for (Stickman* s : {&noticing, &fellow, &farOne}) s->controller->call_Radius = c.callRadius;
    heroAt(*noticing.body, -6);  // within its chase distance of 7; 9 m from the fellow
    world.runFrame(kFrame);
    EXPECT_EQ(noticing.controller->enemy_State, CHASE);
    EXPECT_EQ(fellow.controller->enemy_State, c.fellow);
    EXPECT_EQ(farOne.controller->enemy_State, c.farOne);
    EXPECT_EQ(fellow.controller->packSize(), c.callRadius > 0 ? 1u : 0u);
    world.runFrame(kFrame);
    EXPECT_EQ(fellow.controller->enemy_State, c.fellow) << "the called chase does not give up at once";
    heroAt(*noticing.body, -60);
    world.runFrame(kFrame);
    EXPECT_EQ(fellow.controller->enemy_State, PATROL);
    EXPECT_FLOAT_EQ(fellow.controller->chase_Distance, 7);
    for (Stickman* s : {&noticing, &fellow, &farOne}) world.destroy(*s->body);
    frames(1);
  }
}

// A blow that lands breaks off a strike on its way; a stickman that is not staggered by blows
// strikes through it.
TEST_F(StickmanControllerTest, ABlowBreaksOffAStrikeUnlessTheStickmanIgnoresBlows) {
  for (const bool staggered : {true, false}) {
    SCOPED_TRACE(staggered ? "staggered by blows" : "not staggered");
    Stickman s = stickman({0, 0, 0}, false, true);
    heroAt(*s.body, 50);
    auto& fist = world.createObject("AttackPoint");
    fist.transform().setParent(&s.body->transform());
    fist.setActive(false);
    s.controller->attack_Point = &fist;
    s.controller->staggered_By_Blows = staggered;
    heroAt(*s.body, 1);
    world.runFrame(kFrame);  // the first attack frame swings at once; the fist follows 0.3 s on
    ASSERT_EQ(s.controller->enemy_State, ATTACK);
    seconds(0.1);
    s.health->onContact(toucher("Fist", "sword"));
    seconds(0.25);
    EXPECT_EQ(fist.activeSelf(), !staggered);
    world.destroy(*s.body);
    frames(1);
  }
}

}  // namespace
