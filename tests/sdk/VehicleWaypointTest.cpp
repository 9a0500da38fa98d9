// The waypoint kit: looped routes and the followers that drive along them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "sdk/vehicles/WaypointFollower.h"
#include "sdk/vehicles/WaypointRoute.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A square route, 40 m a side, and a follower on its first corner.
class VehicleWaypointTest : public ::testing::Test {
 protected:
  // The route takes its points from its child objects, in the order they are attached, so the
  // corners get indices 0 to 3. They are attached after the route component is added.
  VehicleWaypointTest() {
    auto& r = world.createObject("Route");
    route = &r.addComponent<WaypointRoute>();
    const Vector3 corners[] = {{0, 0, 0}, {0, 0, 40}, {40, 0, 40}, {40, 0, 0}};
    for (const Vector3& c : corners) {
      auto& p = world.createObject("Point");
      p.transform().setParent(&r.transform());
      p.transform().setPosition(c);
    }
    auto& car = world.createObject("Traffic");
    follower = &car.addComponent<WaypointFollower>();
    follower->route = route;
    follower->speed = 10;
    // The follower picks its target in this first frame, so the route has to be set before it.
    world.runFrame(kFrame);
  }
  void seconds(float s) {
    // Adding a half rounds to the nearest frame; plain truncation could lose one when a product
    // such as 1.9 * 60 falls just under 114.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) world.runFrame(kFrame);
  }
  Vector3 position() { return follower->transform().position(); }

  Runtime runtime;
  World world;
  WaypointRoute* route = nullptr;
  WaypointFollower* follower = nullptr;
};

TEST_F(VehicleWaypointTest, RoutePointsWrapBothWays) {
  EXPECT_EQ(route->pointCount(), 4);
  // Index 5 wraps to 1, the corner at z = 40, and -1 wraps to 3, the corner at x = 40.
  EXPECT_EQ(route->point(5).z, 40);
  EXPECT_EQ(route->point(-1).x, 40);
  EXPECT_EQ(route->next(3), 0);
}

TEST_F(VehicleWaypointTest, DrivesAtItsSpeedTowardsTheNextPoint) {
  EXPECT_EQ(follower->targetIndex(), 1) << "it starts on point 0";
  const Vector3 start = position();
  seconds(2);
  // Two seconds at 10 m/s is 20 m, half of the 40 m leg, so no corner affects the result.
  EXPECT_NEAR(position().z - start.z, 20, 0.5);
  EXPECT_NEAR(position().x, 0, 0.01);
}

TEST_F(VehicleWaypointTest, APlacedCarJoinsTheNearestLegAndDrivesOnTheRoutesWay) {
  struct Case {
    Vector3 at;
    int heading;  // the point it makes for
  };
  // The first lies 1 m off the leg from point 1 to point 2, so it makes for 2. The last stands
  // exactly on point 1, where two legs meet, and must take the one that leads on.
  const Case cases[] = {{{20, 0, 41}, 2}, {{39, 0, 5}, 3}, {{1, 0, 30}, 1}, {{0, 0, 40}, 2}};
  for (const auto& c : cases) {
    // Position and route are both set before the frame in which the follower chooses its leg.
    auto& car = world.createObject("Placed");
    car.transform().setPosition(c.at);
    auto& f = car.addComponent<WaypointFollower>();
    f.route = route;
    world.runFrame(kFrame);
    EXPECT_EQ(f.targetIndex(), c.heading) << c.at.x << ", " << c.at.z;
  }
}

TEST_F(VehicleWaypointTest, GoesRoundTheLoopAndRoundsTheCorners) {
  // The largest change of heading in a single frame, in degrees, compared below with what
  // turnSpeed allows in one frame.
  float sharpest = 0;
  Quaternion last = follower->transform().rotation();
  int visits[4] = {};
  int previous = follower->targetIndex();
  for (int i = 0; i < 60 * 40; ++i) {
    world.runFrame(kFrame);
    const Quaternion now = follower->transform().rotation();
    sharpest = std::max(sharpest, Quaternion::angle(last, now));
    last = now;
    if (follower->targetIndex() != previous) {
      EXPECT_EQ(follower->targetIndex(), route->next(previous)) << "points in order";
      previous = follower->targetIndex();
      // Counts a point when it becomes the target, so the initial target, 1, is not counted at the
      // start. In 400 m the target changes about every 40 m, which gives each of the four at least
      // two.
      ++visits[previous];
    }
  }
  for (int v : visits) EXPECT_GE(v, 2) << "160 m a lap at 10 m/s: two laps in 40 s";
  EXPECT_LE(sharpest, follower->turnSpeed * kFrame + 0.01f) << "no snapping round a corner";
  // Shows that the limit was really reached; without it, a follower that hardly turned would pass.
  EXPECT_GT(sharpest, follower->turnSpeed * kFrame * 0.9f) << "it did turn at its rate";
}

// A lane that turns back 6 m over is tighter than the car can turn at its speed: it cuts the
// corner and drives on, rather than circling the corner point for ever.
TEST_F(VehicleWaypointTest, ACornerTighterThanItsTurnIsCutNotCircled) {
  auto& r = world.createObject("Tight Route");
  auto& tight = r.addComponent<WaypointRoute>();
  // Two 120 m lanes joined by 6 m ends, about 252 m round.
  const Vector3 corners[] = {{-3, 0, 60}, {-3, 0, -60}, {3, 0, -60}, {3, 0, 60}};
  for (const Vector3& c : corners) {
    auto& p = world.createObject("Point");
    p.transform().setParent(&r.transform());
    p.transform().setPosition(c);
  }
  auto& car = world.createObject("Tight Traffic");
  car.transform().setPosition({-3, 0, 50});
  // Faces down the first lane towards point 1, so the run does not begin with a turn.
  car.transform().setEulerAngles({0, 180, 0});
  auto& f = car.addComponent<WaypointFollower>();
  f.route = &tight;
  f.speed = 8;
  world.runFrame(kFrame);
  // Speed over turn rate in radians is the turning radius, and 3 m is half the gap between lanes.
  // At 8 m/s a turnSpeed above roughly 153 degrees a second would fail here, since the corner
  // would no longer be too tight.
  ASSERT_GT(f.speed / (f.turnSpeed * 3.14159265f / 180), 3) << "its turning circle is wider than the lane gap";
  int laps = 0;
  float farthest = 0;
  for (int i = 0; i < 60 * 80; ++i) {
    const int before = f.targetIndex();
    world.runFrame(kFrame);
    // A lap ends when point 1 becomes the target again; frames in which it already was do not
    // count.
    if (f.targetIndex() == 1 && before != 1) ++laps;
    const Vector3 at = f.transform().position();
    // The absolute value covers both ends of the route, at z = 60 and z = -60, which leaves 12 m
    // for overshoot.
    farthest = std::max(farthest, std::fabs(at.z));
  }
  EXPECT_GE(laps, 2) << "250 m a lap at 8 m/s: two laps in 80 s";
  EXPECT_LT(farthest, 72) << "it stays near its route";
}

// Both cases use the same follower, one after the other. They drive for about two seconds in all,
// so it is still on the first leg and z keeps growing.
TEST_F(VehicleWaypointTest, PauseStandsStillUntilResumedOrItsTimeIsUp) {
  struct Case {
    const char* name;
    float duration;
    float moveAfter;  // seconds after the pause when it drives again; 0: only when resumed
  };
  const Case cases[] = {{"until resumed", 0, 0}, {"for two seconds", 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    seconds(0.5f);
    follower->pause(c.duration);
    const Vector3 stopped = position();
    EXPECT_TRUE(follower->isPaused());
    // The timed pause is checked at 1.9 s, just before it ends, and the open one after 5 s.
    seconds(c.moveAfter > 0 ? c.moveAfter - 0.1f : 5);
    EXPECT_EQ(position().z, stopped.z) << "stands where it stopped";
    if (c.moveAfter == 0) follower->resume();
    // For the timed pause the first 0.1 s is still standing; the other 0.4 s at 10 m/s gives about
    // 4 m, above the 2 m asked for.
    seconds(0.5f);
    EXPECT_FALSE(follower->isPaused());
    EXPECT_GT(position().z, stopped.z + 2) << "drives on from there";
    follower->resume();
  }
}

// Covers the two ways of having nowhere to go: no route assigned at all, and a route with no
// points in it.
TEST_F(VehicleWaypointTest, AFollowerWithoutARouteOrPointsStaysPut) {
  auto& lonely = world.createObject("Lonely");
  lonely.transform().setPosition({5, 0, 5});
  auto& a = lonely.addComponent<WaypointFollower>();
  auto& emptyRoute = world.createObject("EmptyRoute").addComponent<WaypointRoute>();
  auto& b = world.createObject("Other").addComponent<WaypointFollower>();
  b.route = &emptyRoute;
  seconds(1);
  EXPECT_EQ(a.transform().position().x, 5);
  EXPECT_EQ(b.transform().position().z, 0);
}

}  // namespace
