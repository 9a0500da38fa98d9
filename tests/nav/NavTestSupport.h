#pragma once

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "tests/nav/TestCity.h"
#include "tests/support/TestSupport.h"

namespace navtest {

// A world whose baked meshes go to a fresh temporary folder.
struct NavFixture : ::testing::Test {
  static constexpr float kDt = 1.0f / 60;
  engine::LogCapture log;
  testsupport::TempDir cache;
  engine::World world;
  engine::NavigationWorld& nav = world.service<engine::NavigationWorld>();

  NavFixture() { nav.setCacheDir(cache.path()); }

  engine::NavMeshAgent& addAgent(engine::Vector3 at, const char* name = "Agent") {
    engine::GameObject& go = world.createObject(name);
    go.transform().setPosition(at);
    return go.addComponent<engine::NavMeshAgent>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.runFrame(kDt);
  }
  /// Runs frames until done() or the time runs out; returns the frames run.
  template <class Done>
  int runUntil(Done done, float seconds) {
    int n = 0;
    while (!done() && n < static_cast<int>(seconds / kDt)) {
      world.runFrame(kDt);
      ++n;
    }
    return n;
  }
};

// 40 x 40 m of ground with a 16 m wall across the middle (x = 0): the way from x = -10 to
// x = +10 goes round one of its ends.
struct WallFixture : NavFixture {
  static constexpr engine::Vector3 kStart{-10, 0, 0};
  static constexpr engine::Vector3 kGoal{10, 0, 0};
  WallFixture() {
    addGround(world, 40);
    addBox(world, "Wall", {0, 1.5f, 0}, {1, 3, 16}, false);
  }
};

inline float flatDistance(engine::Vector3 a, engine::Vector3 b) {
  a.y = b.y = 0;
  return engine::Vector3::distance(a, b);
}

}  // namespace navtest
