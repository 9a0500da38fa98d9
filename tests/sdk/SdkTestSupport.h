#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace sdktest {

inline constexpr float kFrame = 1.0f / 60.0f;

/// A fresh launch (a Runtime, so the stand-ins start at launch values), a headless platform that
/// is online, a world to give them a clock and a main-thread queue to drain, and the log captured.
class SdkTest : public ::testing::Test {
 protected:
  SdkTest() {
    engine::setPlatform(&platform);
    world = std::make_unique<engine::World>();
  }
  ~SdkTest() override { world.reset(); }

  void frame() { world->runFrame(kFrame); }
  void runFor(double seconds) {
    double end = now() + seconds;
    while (now() + 1e-9 < end) frame();
  }
  double now() const { return world->clock().realtimeSinceStartup; }
  void setOnline(bool online) {
    platform.reachability = online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                   : engine::NetworkReachability::NotReachable;
  }

  engine::Runtime runtime;
  engine::HeadlessPlatform platform;
  engine::LogCapture log;
  std::unique_ptr<engine::World> world;
};

}  // namespace sdktest
