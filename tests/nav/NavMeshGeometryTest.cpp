#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/nav/NavMeshGeometry.h"

using namespace engine;

namespace {

// Ground and one obstacle turned a quarter round, as the city's buildings are: corners that come
// through sin and cos, a hair off the quarter metres they stand on.
NavMeshGeometry sample() {
  NavMeshGeometry g;
  Matrix4 turned = Matrix4::trs({12.5f, 0, -40.25f}, Quaternion::euler(0, 90, 0), {1, 1, 1});
  g.addGroundBox(turned, {0, -0.5f, 0}, {40, 1, 40}, 0, 45);
  g.addObstacleBox(turned, {3, 1.5f, 2}, {2, 3, 4});
  return g;
}

float nudged(float v) { return std::nextafter(v, v + 1); }

// What another C library may make of the same scene keeps the key; what an agent would notice
// does not.
TEST(NavMeshGeometry, TheKeyIgnoresLastBitDifferencesButNotRealChanges) {
  struct Case {
    std::string name;
    std::function<void(NavMeshGeometry&)> change;
    bool sameKey;
  };
  const Case cases[] = {
      {"every vertex one bit off",
       [](NavMeshGeometry& g) {
         for (float& v : g.vertices) v = nudged(v);
       },
       true},
      {"obstacle corners one bit off",
       [](NavMeshGeometry& g) {
         for (Vector3& p : g.obstacles[0].footprint) p = {nudged(p.x), p.y, nudged(p.z)};
         g.obstacles[0].maxY = nudged(g.obstacles[0].maxY);
       },
       true},
      {"the footprint's hull starting at another corner",
       [](NavMeshGeometry& g) {
         auto& f = g.obstacles[0].footprint;
         std::rotate(f.begin(), f.begin() + 1, f.end());
       },
       true},
      {"a corner kept twice, a hair apart",
       [](NavMeshGeometry& g) {
         auto& f = g.obstacles[0].footprint;
         f.insert(f.begin() + 1, {nudged(f[0].x), f[0].y, f[0].z});
       },
       true},
      {"a vertex moved by 1 cm", [](NavMeshGeometry& g) { g.vertices[4] += 0.01f; }, false},
      {"the obstacle 1 cm taller", [](NavMeshGeometry& g) { g.obstacles[0].maxY += 0.01f; }, false},
      {"a face of another area", [](NavMeshGeometry& g) { g.triangleAreas[8] = 3; }, false},
      {"two triangles' corners swapped", [](NavMeshGeometry& g) { std::swap(g.triangles[0], g.triangles[1]); }, false},
      {"no obstacle", [](NavMeshGeometry& g) { g.obstacles.clear(); }, false},
  };
  const NavMeshBuildSettings settings;
  const uint64_t original = sample().hash(settings);
  for (const Case& c : cases) {
    NavMeshGeometry g = sample();
    c.change(g);
    EXPECT_EQ(g.hash(settings) == original, c.sameKey) << c.name;
  }
}

TEST(NavMeshGeometry, TheKeyFollowsTheSettings) {
  NavMeshBuildSettings settings;
  const uint64_t original = sample().hash(settings);
  settings.agentRadius += 0.05f;
  EXPECT_NE(sample().hash(settings), original);
}

// Run under the sanitizers too, where a float cast out of range would stop the test.
TEST(NavMeshGeometry, CoordinatesOutOfRangeStillMakeTheirOwnKey) {
  NavMeshGeometry g = sample();
  g.vertices[0] = std::nanf("");
  g.vertices[1] = INFINITY;
  g.vertices[2] = 1e30f;
  const NavMeshBuildSettings settings;
  EXPECT_NE(g.hash(settings), sample().hash(settings));
}

}  // namespace
