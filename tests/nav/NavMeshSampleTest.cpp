/*
 * Checks nearest-point queries on the mesh: the search distance, area masks, turned obstacles, and
 * scenes that yield no mesh. Tests add boxes to the fixture's world and then sample, mostly
 * without calling bake(), since a query brings the mesh up to date itself. The last test stands
 * apart and checks that the navigation components can be found and created by name.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "tests/nav/NavTestSupport.h"

using namespace engine;
using navtest::NavFixture;

namespace {

struct CitySample : NavFixture {
  navtest::CityLayout city{120, 4, 14};
  // The base fixture is constructed first, so the cache folder is already set when the city is
  // built.
  CitySample() { navtest::buildCity(world, city); }
};

TEST_F(CitySample, FindsTheNearestPointWithinTheSearchDistanceOnly) {
  Vector3 street = navtest::crossing(city, 2, 2);
  // Crossing (1, 1) is at (-30, -30), and half a 30 m block further lies the centre of a 16 x 10 x
  // 16 m building, at (-15, 5, -15). Its walls are 8 m away, so a 3 m search finds nothing and a
  // 30 m search reaches the street.
  Vector3 buildingMiddle = navtest::crossing(city, 1, 1) + Vector3{15, 5, 15};
  struct Case {
    const char* name;
    Vector3 point;
    float maxDistance;
    bool hit;
  };
  // The ground ends at x = 60, so the point at x = 80 is 20 m outside: too far for a 5 m search,
  // within reach of a 30 m one.
  const Case cases[] = {
      {"on a street", street, 1, true},
      {"above a street, within reach", street + Vector3{0, 3, 0}, 5, true},
      {"above a street, out of reach", street + Vector3{0, 3, 0}, 2, false},
      {"inside a building, short search", buildingMiddle, 3, false},
      {"inside a building, long search", buildingMiddle, 30, true},
      {"beyond the ground, short search", {80, 0, 0}, 5, false},
      {"beyond the ground, long search", {80, 0, 0}, 30, true},
      {"negative distance", street, -1, false},
  };
  for (const Case& c : cases) {
    NavMeshHit h = nav.samplePosition(c.point, c.maxDistance);
    EXPECT_EQ(h.hit, c.hit) << c.name;
    if (!h.hit) {
      EXPECT_EQ(h.position, c.point) << c.name << ": a miss keeps the point asked about";
      EXPECT_EQ(h.mask, 0) << c.name;
      continue;
    }
    EXPECT_NEAR(h.position.y, 0, 0.05f) << c.name << ": on the ground";
    EXPECT_LE(h.distance, c.maxDistance) << c.name;
    // The distance is measured in three dimensions, so height above the ground uses up part of the
    // search distance.
    EXPECT_NEAR(h.distance, Vector3::distance(h.position, c.point), 1e-4f) << c.name;
    EXPECT_EQ(h.mask, 1) << c.name << ": area 0";
  }
}

TEST_F(CitySample, ThePointFoundIsOutsideEveryBuilding) {
  Vector3 buildingMiddle = navtest::crossing(city, 1, 1) + Vector3{15, 5, 15};
  NavMeshHit h = nav.samplePosition(buildingMiddle, 30);
  ASSERT_TRUE(h.hit);
  for (const auto& go : world.objects()) {
    auto* src = go->getComponent<NavMeshSource>();
    // The ground is a source too and contains every valid hit, so only obstacles are compared.
    if (!src || src->walkable) continue;
    Vector3 c = go->transform().position(), half = src->size * 0.5f;
    // Comparing x and z against half the size is enough because the city's buildings aren't
    // turned.
    bool inside = std::fabs(h.position.x - c.x) < half.x && std::fabs(h.position.z - c.z) < half.z;
    EXPECT_FALSE(inside) << "sampled " << h.position.x << "," << h.position.z;
  }
}

TEST_F(CitySample, TheStaticQueryUsesTheCurrentWorld) {
  Vector3 street = navtest::crossing(city, 1, 3);
  NavMeshHit h = NavMesh::samplePosition(street + Vector3{0.5f, 1, 0}, 2, NavMesh::AllAreas);
  EXPECT_TRUE(h.hit);
  // The query point is 0.5 m along x and 1 m up, so the nearest point is straight below it.
  EXPECT_NEAR(h.position.x, street.x + 0.5f, 0.05f);
}

TEST_F(NavFixture, AreaMasksSelectAreas) {
  navtest::addBox(world, "West", {-10, -0.1f, 0}, {20, 0.2f, 20}, true);
  // The two grounds meet at x = 0. Each query point is 10 m from that edge, so a 1 m search can't
  // stray into the other area. Area 3 answers to bit 1 << 3, which is 8, and mask 0 selects no
  // area.
  navtest::addBox(world, "East", {10, -0.1f, 0}, {20, 0.2f, 20}, true).area = 3;
  struct Case {
    Vector3 point;
    int mask;
    bool hit;
  };
  const Case cases[] = {
      {{10, 0, 0}, NavMesh::AllAreas, true}, {{10, 0, 0}, 1 << 3, true}, {{10, 0, 0}, 1, false}, {{-10, 0, 0}, 1, true},
      {{-10, 0, 0}, 1 << 3, false},          {{-10, 0, 0}, 0, false},
  };
  for (const Case& c : cases) {
    NavMeshHit h = nav.samplePosition(c.point, 1, c.mask);
    EXPECT_EQ(h.hit, c.hit) << c.point.x << " mask " << c.mask;
    if (h.hit) {
      // The mask of a hit may hold only bits that were asked for.
      EXPECT_EQ(h.mask & c.mask, h.mask);
    }
  }
  EXPECT_EQ(nav.samplePosition({10, 0, 0}, 1).mask, 1 << 3);
}

TEST_F(NavFixture, WithoutWalkableGroundThereIsNoMesh) {
  navtest::addBox(world, "Lonely building", {0, 5, 0}, {10, 10, 10}, false);
  EXPECT_FALSE(nav.bake());
  EXPECT_FALSE(nav.hasMesh());
  EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 100).hit);
  EXPECT_TRUE(log.has("NavMesh: 1 obstacle boxes but no walkable ground; no navigation mesh"));
}

TEST_F(NavFixture, AnEmptySceneHasNoMeshAndSaysNothing) {
  world.runFrame(kDt);
  EXPECT_FALSE(nav.hasMesh());
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(NavFixture, AGroundTooLargeForOneTileIsReportedAndBakesNothing) {
  navtest::addGround(world, 30000);
  EXPECT_FALSE(nav.bake());
  EXPECT_FALSE(nav.hasMesh());
  EXPECT_TRUE(log.contains("is too large for one tile; raise the cell size"));
}

TEST_F(NavFixture, TurnedObstaclesCutTheirTurnedFootprint) {
  navtest::addGround(world, 40);
  // Turning the 20 m wall by 45 degrees lays its long axis through (3, 3), where the nearest face
  // is 1 m away, beyond the 0.5 m search. The point (3, -3) is about 4.2 m from that axis. An
  // unturned footprint would leave both points free, and one turned the wrong way would swap the
  // results.
  auto& wall = navtest::addBox(world, "Turned wall", {0, 1.5f, 0}, {2, 3, 20}, false);
  wall.transform().setEulerAngles({0, 45, 0});
  ASSERT_TRUE(nav.bake());
  EXPECT_FALSE(nav.samplePosition({3, 0, 3}, 0.5f).hit) << "on the wall's diagonal";
  EXPECT_TRUE(nav.samplePosition({3, 0, -3}, 0.5f).hit) << "across the diagonal";
}

}  // namespace

namespace {

TEST(NavComponents, AreRegisteredForScenesWithTheirFields) {
  struct Need {
    const char* type;
    std::vector<const char*> fields;
  };
  const Need needs[] = {
      {"NavMeshAgent",
       {"speed", "angularSpeed", "acceleration", "stoppingDistance", "radius", "height", "isStopped",
        "updateRotation"}},
      {"NavMeshSource", {"center", "size", "walkable", "area"}},
  };
  World world;
  for (const Need& n : needs) {
    const TypeInfo* t = Registry::instance().find(n.type);
    // ASSERT ends the test here, because the field lookups below go through this pointer.
    ASSERT_TRUE(t) << n.type;
    for (const char* f : n.fields) EXPECT_TRUE(t->findField(f)) << n.type << "." << f;
    EXPECT_TRUE(world.createObject("x").addComponent(n.type)) << n.type;
  }
}

}  // namespace
