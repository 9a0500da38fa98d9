/*
 * Checks routes across the baked mesh: round a wall, to places that can't be reached, and with no
 * mesh at all. The fixtures build the scene and the tests query it without calling bake(), so the
 * mesh has to be made on demand while autoBake is on. NavMeshPath::calculate() takes no world and
 * works on the current one.
 */
#include <gtest/gtest.h>

#include "engine/nav/NavMeshPath.h"
#include "tests/nav/NavTestSupport.h"

using namespace engine;
using navtest::flatDistance;
using navtest::NavFixture;
using navtest::WallFixture;

namespace {

float lengthOf(const std::vector<Vector3>& corners) {
  float length = 0;
  // Starts at the second corner, so an empty or single-corner route has length 0. Height is
  // ignored.
  for (size_t i = 1; i < corners.size(); ++i) length += flatDistance(corners[i - 1], corners[i]);
  return length;
}

TEST_F(WallFixture, ARouteGoesRoundTheWallAndEndsAtTheGoal) {
  std::vector<Vector3> corners;
  ASSERT_TRUE(NavMeshPath::calculate(kStart, kGoal, corners));
  ASSERT_GE(corners.size(), 3u) << "it turns at least once, at an end of the wall";
  EXPECT_LT(flatDistance(corners.front(), kStart), 0.05f);
  EXPECT_LT(flatDistance(corners.back(), kGoal), 0.05f);
  bool roundAnEnd = false;
  for (const Vector3& c : corners) roundAnEnd = roundAnEnd || std::fabs(c.z) >= 8;
  EXPECT_TRUE(roundAnEnd) << "past z = +-8, where the wall ends";
  EXPECT_GT(lengthOf(corners), 20.5f) << "longer than the straight line through the wall";
  // Touching a wall end at (0, 8) gives 2 * sqrt(10² + 8²), about 25.6 m; the bound leaves room
  // for the agent's radius.
  EXPECT_LT(lengthOf(corners), 30);
}

TEST_F(WallFixture, EndsOffTheMeshOrAMissingMeshGiveNoRoute) {
  std::vector<Vector3> corners{{1, 2, 3}};
  // The wall is 1 m thick, so its faces are 0.5 m from this goal, beyond the 0.3 m search.
  EXPECT_FALSE(NavMeshPath::calculate(kStart, {0, 1.5f, 0}, corners, 0.3f)) << "the goal inside the wall";
  EXPECT_TRUE(corners.empty()) << "a failed query leaves no stale corners";
  EXPECT_FALSE(NavMeshPath::calculate({60, 0, 0}, kGoal, corners)) << "the start beyond the ground";
  nav.clear();
  // Without this the next query could bake the cleared mesh again.
  nav.autoBake = false;
  EXPECT_FALSE(NavMeshPath::calculate(kStart, kGoal, corners)) << "no mesh";
}

TEST_F(NavFixture, ARouteToAnIslandEndsAtTheNearestShore) {
  navtest::addBox(world, "Mainland", {-20, -0.1f, 0}, {20, 0.2f, 20}, true);
  navtest::addBox(world, "Island", {20, -0.1f, 0}, {10, 0.2f, 10}, true);
  std::vector<Vector3> corners;
  EXPECT_TRUE(NavMeshPath::calculate({-25, 0, 0}, {-15, 0, 5}, corners));
  // The mainland ends at x = -10 and the island starts at x = 15. An incomplete route still counts
  // as success.
  ASSERT_TRUE(NavMeshPath::calculate({-25, 0, 0}, {20, 0, 0}, corners, 1));
  EXPECT_LT(corners.back().x, -9.5f) << "the route ends at the mainland's shore nearest the island";
}

}  // namespace
