/*
 * Checks how navigation agents plan, walk, brake and stop, mostly on a 40 m floor where a wall
 * stands between start and goal. The tests give an agent a destination, run frames of 1/60 s and
 * then compare its position, velocity and remaining distance with bounds worked out from the
 * layout. Several change the agent or the world halfway, by a push, a teleport, a new bake or
 * disabling, and check whether the path survives. Steering happens while frames run, so effects on
 * movement are read after at least one frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/nav/NavTestSupport.h"

using namespace engine;
using navtest::flatDistance;
using navtest::NavFixture;
using navtest::WallFixture;

namespace {

// The wall reaches 0.5 m either side of x = 0 and 8 m either way along z. The extra 0.3 m makes an
// agent's centre count as inside before it touches the face: x = 0.7 is inside, x = 0.9 is not.
// Height is ignored.
bool insideWall(Vector3 p) { return std::fabs(p.x) < 0.5f + 0.3f && std::fabs(p.z) < 8; }

TEST_F(WallFixture, WalksAroundTheWallAndStopsWithinItsStoppingDistance) {
  for (float stopping : {0.0f, 1.0f, 2.5f}) {
    NavMeshAgent& a = addAgent(kStart);
    a.stoppingDistance = stopping;
    ASSERT_TRUE(a.setDestination(kGoal)) << stopping;
    bool enteredWall = false;
    // runUntil calls the condition before each frame, so the condition also serves to sample the
    // wall check along the whole walk.
    int n = runUntil(
        [&] {
          enteredWall = enteredWall || insideWall(a.transform().position());
          // hasPath() is needed because an agent without a path reports a remaining distance of 0
          // and stands still, which would look like an arrival before the walk began.
          return a.hasPath() && a.remainingDistance() <= stopping + 0.05f && a.velocity().magnitude() < 0.01f;
        },
        20);
    float d = flatDistance(a.transform().position(), kGoal);
    EXPECT_LT(n * kDt, 20) << "arrived, stopping distance " << stopping;
    EXPECT_FALSE(enteredWall) << stopping;
    EXPECT_LE(d, stopping + 0.1f) << stopping;
    if (stopping > 0) {
      // With the bound above, a stopping distance of 2.5 must end between 2.2 and 2.6 m from the
      // goal.
      EXPECT_GE(d, stopping - 0.3f) << "brakes to arrive at the stopping distance, not on the goal";
    }
    EXPECT_NEAR(a.transform().position().y, 0, 0.05f) << "feet on the ground";
    frames(60);
    EXPECT_EQ(a.velocity().sqrMagnitude(), 0) << "arrived agents stand still, not creep";
    EXPECT_TRUE(a.hasPath()) << "arriving keeps the path";
    // Removed so that the next round's agent starts in an empty crowd, with nobody standing near
    // the goal.
    world.destroyImmediate(a.gameObject());
  }
}

TEST_F(WallFixture, RemainingDistanceFollowsThePathAndHasPathItsLife) {
  NavMeshAgent& a = addAgent(kStart);
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.remainingDistance(), 0);
  EXPECT_FALSE(a.pathPending());
  ASSERT_TRUE(a.setDestination(kGoal));
  frames(1);
  EXPECT_TRUE(a.hasPath());
  // Two straight legs, from the start to the wall's end at (0, 8) and on to the goal: 2 *
  // sqrt(164), about 25.6 m. The direct line is only 20 m, so the lower bound of 25.1 rules out a
  // path through the wall.
  float aroundTheWall = 2 * std::sqrt(10.0f * 10 + 8.0f * 8);
  float first = a.remainingDistance();
  EXPECT_GT(first, aroundTheWall - 0.5f) << "along the path, not through the wall";
  EXPECT_LT(first, aroundTheWall + 3);
  frames(120);
  // The tolerance leaves room for the distance lost while the agent gets up to speed.
  EXPECT_NEAR(first - a.remainingDistance(), 2 * a.speed, 1.5f) << "two seconds at speed";
  EXPECT_EQ(a.destination().x, kGoal.x);
  a.resetPath();
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.remainingDistance(), 0);
  frames(60);
  EXPECT_LT(a.velocity().magnitude(), 0.01f) << "without a path it brakes to a stand";
}

TEST_F(WallFixture, IsStoppedHoldsTheAgentAndKeepsItsPath) {
  NavMeshAgent& a = addAgent(kStart);
  a.setDestination(kGoal);
  frames(60);
  a.isStopped = true;
  frames(60);  // braking
  // Taken only after the second of braking, since isStopped slows the agent down rather than
  // freezing it on the spot.
  Vector3 held = a.transform().position();
  frames(120);
  EXPECT_LT(Vector3::distance(a.transform().position(), held), 1e-3f);
  EXPECT_TRUE(a.hasPath());
  a.isStopped = false;
  // No new destination is given, so arriving shows that the kept path is really usable.
  runUntil([&] { return flatDistance(a.transform().position(), kGoal) < 0.3f; }, 20);
  EXPECT_LT(flatDistance(a.transform().position(), kGoal), 0.3f);
}

TEST_F(WallFixture, TimeScaleZeroHoldsAgents) {
  NavMeshAgent& a = addAgent(kStart);
  a.setDestination(kGoal);
  frames(60);
  world.clock().timeScale = 0;
  Vector3 held = a.transform().position();
  frames(120);
  // Compared exactly: with no time passing, not even a small correction may move the agent.
  EXPECT_EQ(a.transform().position(), held);
  world.clock().timeScale = 1;
  frames(10);
  EXPECT_GT(Vector3::distance(a.transform().position(), held), 0.1f);
}

// The melee enemy parks its agent with a speed of -1.
TEST_F(WallFixture, ASpeedOfZeroOrBelowStandsStillButCodeVelocityStillCarries) {
  for (float speed : {0.0f, -1.0f}) {
    NavMeshAgent& a = addAgent(kStart);
    a.speed = speed;
    EXPECT_TRUE(a.setDestination(kGoal));
    frames(120);
    EXPECT_LT(flatDistance(a.transform().position(), kStart), 1e-3f) << speed;
    EXPECT_TRUE(a.hasPath()) << speed;
    EXPECT_EQ(a.speed, speed) << "the field keeps what was written";

    // Braking from 3 m/s covers about 9 / (2a) metres, so ending between 0.3 and 1 m away
    // corresponds to a deceleration of roughly 4.5 to 15 m/s².
    a.setVelocity({0, 0, -3});  // away from the goal's side of the wall
    frames(60);
    Vector3 pushed = a.transform().position();
    EXPECT_LT(pushed.z, -0.3f) << speed << ": the velocity set by code moves it";
    EXPECT_GT(pushed.z, -1.0f) << speed << ": then it brakes at its acceleration";
    frames(60);
    EXPECT_LT(Vector3::distance(a.transform().position(), pushed), 1e-3f) << speed;
    EXPECT_LT(a.velocity().magnitude(), 1e-3f) << speed;

    // Only the speed changes here; the destination set while the agent was parked must still be in
    // force.
    a.speed = 3.5f;
    runUntil([&] { return flatDistance(a.transform().position(), kGoal) < 0.3f; }, 20);
    EXPECT_LT(flatDistance(a.transform().position(), kGoal), 0.3f) << speed << ": a positive speed resumes the path";
    world.destroyImmediate(a.gameObject());
  }
}

TEST_F(WallFixture, SettingVelocityToZeroStopsAtOnce) {
  NavMeshAgent& a = addAgent(kStart);
  a.setDestination(kGoal);
  frames(60);
  ASSERT_GT(a.velocity().magnitude(), 1);
  a.setVelocity(Vector3::zero());
  // Setting the velocity to zero skips the braking distance, and isStopped keeps the agent from
  // speeding up again along the path it still has. The position is read before any frame runs, so
  // even a short slide would show.
  a.isStopped = true;
  Vector3 at = a.transform().position();
  frames(30);
  EXPECT_LT(Vector3::distance(a.transform().position(), at), 1e-3f);
}

TEST_F(WallFixture, TheAgentFacesWhereItGoes) {
  // z = 12 is 4 m beyond the wall's end, so the path has no corner that would turn the agent.
  NavMeshAgent& a = addAgent({-10, 0, 12});
  a.setDestination({10, 0, 12});  // straight along +x, clear of the wall
  frames(90);
  Vector3 f = a.transform().forward();
  // A forward x above 0.95 means facing within about 18 degrees of +x.
  EXPECT_GT(f.x, 0.95f);
}

TEST_F(WallFixture, AMoveByCodeIsATeleportAndThePathGoesOnFromThere) {
  NavMeshAgent& a = addAgent(kStart);
  a.setDestination(kGoal);
  frames(30);
  // This is on the goal's side of the wall, about 10.2 m from the goal, so the walk must be
  // planned from the new place and not from the old one.
  a.transform().setPosition({8, 0, -10});
  frames(1);
  // The margin allows for what the agent walks in the one frame.
  EXPECT_LT(flatDistance(a.transform().position(), {8, 0, -10}), 0.2f);
  runUntil([&] { return flatDistance(a.transform().position(), kGoal) < 0.3f; }, 10);
  EXPECT_LT(flatDistance(a.transform().position(), kGoal), 0.3f);
}

TEST_F(WallFixture, TurningTheObjectByCodeIsNotATeleport) {
  NavMeshAgent& a = addAgent(kStart);
  a.setDestination(kGoal);
  frames(30);
  float before = a.remainingDistance();
  a.transform().setEulerAngles({0, 45, 0});
  frames(1);
  EXPECT_TRUE(a.hasPath());
  // Any progress in a single frame is enough; a turn taken for a teleport could cost the agent its
  // speed, which is checked next.
  EXPECT_LT(a.remainingDistance(), before);
  EXPECT_GT(a.velocity().magnitude(), 1) << "kept its speed";
}

TEST_F(WallFixture, WarpJumpsToTheMeshAndDropsThePath) {
  NavMeshAgent& a = addAgent(kStart);
  a.setDestination(kGoal);
  frames(10);
  // The point is 1 m above the floor and the agent lands on it at y = 0.
  EXPECT_TRUE(a.warp({5, 1, 5}));
  EXPECT_LT(Vector3::distance(a.transform().position(), {5, 0, 5}), 0.05f);
  EXPECT_FALSE(a.hasPath());
  Vector3 at = a.transform().position();
  // The floor ends 20 m from the centre. A refused warp must leave the agent exactly where it was.
  EXPECT_FALSE(a.warp({500, 0, 0})) << "no mesh near";
  EXPECT_EQ(a.transform().position(), at);
}

TEST_F(WallFixture, AnAgentFarFromTheMeshWarnsOnceAndTakesNoDestination) {
  NavMeshAgent& a = addAgent({300, 0, 0}, "Lost");
  frames(10);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_FALSE(a.setDestination(kGoal));
  EXPECT_FALSE(a.hasPath());
  // Ten frames and a refused destination have passed, yet the warning may appear only once.
  EXPECT_EQ(log.count("NavMeshAgent 'Lost': no navigation mesh near its position"), 1);
  a.transform().setPosition(kStart);  // brought back, it joins
  frames(1);
  EXPECT_TRUE(a.isOnNavMesh());
}

TEST_F(WallFixture, ADestinationOffTheMeshIsRefusedAndTheOldOneKept) {
  NavMeshAgent& a = addAgent(kStart);
  ASSERT_TRUE(a.setDestination(kGoal));
  // A refusal must not clear or overwrite the destination already accepted.
  EXPECT_FALSE(a.setDestination({500, 0, 500}));
  EXPECT_EQ(a.destination().x, kGoal.x);
  EXPECT_TRUE(a.setDestination({10, 20, 0})) << "a point in the air has ground below it";
  EXPECT_NEAR(a.destination().y, 0, 0.05f);
}

TEST_F(WallFixture, AChaseThatRetargetsEveryFrameReachesAMovingTarget) {
  NavMeshAgent& a = addAgent(kStart);
  a.stoppingDistance = 1;
  Vector3 target{10, 0, 4};
  int n = runUntil(
      [&] {
        // The target swings between z = 1 and z = 7, so a path planned once would soon lead to the
        // wrong place.
        target.z = 4 + 3 * std::sin(static_cast<float>(world.clock().time));  // the target wanders
        a.setDestination(target);
        // The stopping distance of 1 m plus 0.3 m of slack for the target's own movement.
        return flatDistance(a.transform().position(), target) <= 1.3f;
      },
      20);
  EXPECT_LT(n * kDt, 20) << "caught up";
}

TEST_F(WallFixture, AgentsKeepTheirWayWhenTheMeshIsBakedAgain) {
  NavMeshAgent& a = addAgent(kStart);
  a.setDestination(kGoal);
  frames(30);
  // Kept to prove that a new bake took place, since otherwise the rest of the test would pass on
  // the old mesh.
  uint64_t firstHash = nav.lastBake().hash;
  GameObject* wall = world.find("Wall");
  ASSERT_TRUE(wall);
  wall->setActive(false);  // the wall goes: the next frame bakes without it
  frames(1);
  EXPECT_NE(nav.lastBake().hash, firstHash);
  EXPECT_TRUE(a.hasPath());
  runUntil([&] { return flatDistance(a.transform().position(), kGoal) < 0.3f; }, 10);
  EXPECT_LT(flatDistance(a.transform().position(), kGoal), 0.3f);
}

// Many agents chasing one point share its lookup on the mesh; a new mesh answers afresh.
TEST_F(WallFixture, TheSameDestinationIsSnappedToTheMeshAsItIsNow) {
  NavMeshAgent& a = addAgent(kStart);
  NavMeshAgent& b = addAgent(kGoal, "Other");
  // The middle of the wall's base, where there is no mesh to stand on, so the destination has to
  // be moved to a nearby point.
  const Vector3 insideTheWall{0, 0, 0};
  ASSERT_TRUE(a.setDestination(insideTheWall));
  ASSERT_TRUE(b.setDestination(insideTheWall));
  // The agents stand on opposite sides of the wall, so equal results mean that the point depends
  // on the destination and not on who asks.
  EXPECT_EQ(a.destination(), b.destination());
  EXPECT_GT(std::fabs(a.destination().x), 0.5f) << "beside the wall, where the floor ends";
  world.find("Wall")->setActive(false);
  frames(1);
  // The same coordinates as before: an answer remembered from the old mesh would still lie beside
  // the wall.
  ASSERT_TRUE(a.setDestination(insideTheWall));
  EXPECT_LT(flatDistance(a.destination(), insideTheWall), 0.05f) << "on the floor where the wall stood";
}

TEST_F(WallFixture, ADisabledAgentLeavesTheCrowdAndForgetsItsPath) {
  NavMeshAgent& a = addAgent(kStart);
  a.setDestination(kGoal);
  frames(30);
  a.setEnabled(false);
  Vector3 at = a.transform().position();
  frames(30);
  EXPECT_EQ(a.transform().position(), at);
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.velocity(), Vector3::zero());
  // Enabling brings the agent back but not its path, so it stays put until it is given a new
  // destination.
  a.setEnabled(true);
  frames(30);
  EXPECT_LT(flatDistance(a.transform().position(), at), 0.05f) << "stands where it was left";
}

TEST_F(NavFixture, AHundredAgentsAllJoinTheCrowd) {
  navtest::CityLayout city;
  city.side = 120;
  city.blocksPerSide = 4;
  navtest::buildCity(world, city);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 100; ++i) {
    // Walks through nine crossings while the shift below runs from -3 to 3 m. The two patterns
    // repeat together after 63 agents, so agents 63 to 99 start exactly where agents 0 to 36 do
    // and must still join.
    Vector3 at = navtest::crossing(city, 1 + i % 3, 1 + (i / 3) % 3);
    at.x += static_cast<float>(i % 7) - 3;
    agents.push_back(&addAgent(at));
  }
  frames(1);
  for (NavMeshAgent* a : agents) ASSERT_TRUE(a->isOnNavMesh());
  for (NavMeshAgent* a : agents) EXPECT_TRUE(a->setDestination(navtest::crossing(city, 3, 3)));
  frames(30);
  int moving = 0;
  for (NavMeshAgent* a : agents) moving += a->velocity().magnitude() > 0.5f;
  // Every ninth agent, 11 in all, starts at the target crossing itself and has little reason to
  // move, and others may be held up in the crowd, so not all 100 are expected to walk.
  EXPECT_GT(moving, 80);
}

// Bodies in a crowd are shoved by contacts every physics step; each shove is a few centimetres
// and the agent must walk on along the path it has instead of being placed and planned again.
TEST_F(WallFixture, APushedAgentKeepsItsPath) {
  struct Push {
    const char* what;
    Vector3 from;
    Vector3 step;  // added to the object's position every frame
  };
  // Over the 60 frames these add up to 2.4 m sideways, 1.8 m backwards and 18 m toward the wall,
  // though each single step is 0.3 m or less.
  const Push pushes[] = {
      {"sideways on open ground", kStart, {0, 0, 0.04f}},
      {"back against its way", kStart, {-0.03f, 0, 0}},
      {"into the wall it walks along", {-1.2f, 0, 4}, {0.3f, 0, 0}},
  };
  AgentCrowd& crowd = nav.crowd();
  for (const Push& p : pushes) {
    SCOPED_TRACE(p.what);
    NavMeshAgent& a = addAgent(p.from);
    ASSERT_TRUE(a.setDestination(kGoal));
    frames(10);
    // Read after ten frames so that the first plan is not counted. The counter belongs to the
    // whole crowd, so only its growth says something about this agent.
    const int64_t planned = crowd.pathsPlanned();
    const float before = a.remainingDistance();
    bool enteredWall = false;
    for (int i = 0; i < 60; ++i) {
      // Added to the current position, so the agent's own walking is kept and only the push comes
      // on top.
      a.transform().setPosition(a.transform().position() + p.step);
      frames(1);
      enteredWall = enteredWall || insideWall(a.transform().position());
    }
    EXPECT_LE(crowd.pathsPlanned() - planned, 1) << "planned again at most once";
    EXPECT_TRUE(a.hasPath());
    // In the backward case the agent must out-walk the 1.8 m it is pushed back to get any closer.
    EXPECT_LT(a.remainingDistance(), before) << "went on along its way";
    EXPECT_GT(a.velocity().magnitude(), 1) << "kept its speed";
    EXPECT_FALSE(enteredWall);
    runUntil([&] { return flatDistance(a.transform().position(), kGoal) < 0.3f; }, 15);
    EXPECT_LT(flatDistance(a.transform().position(), kGoal), 0.3f) << "arrived";
    world.destroyImmediate(a.gameObject());
  }
}

TEST_F(WallFixture, AMoveByCodeFartherThanAPushPlansAgain) {
  NavMeshAgent& a = addAgent(kStart);
  ASSERT_TRUE(a.setDestination(kGoal));
  frames(10);
  const int64_t planned = nav.crowd().pathsPlanned();
  // Ten times the largest push of the test above, made in a single frame. It must cause exactly
  // one new plan, and the agent keeps its destination.
  a.transform().setPosition(a.transform().position() + Vector3{0, 0, 3});
  frames(1);
  EXPECT_EQ(nav.crowd().pathsPlanned() - planned, 1);
  EXPECT_TRUE(a.hasPath());
}

}  // namespace
