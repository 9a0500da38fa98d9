#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "sdk/ads/StandIns.h"

namespace sdktest {

inline constexpr float kFrame = 1.0f / 60.0f;

/// A fresh launch of the stand-ins, a headless platform that is online, a world to give them a
/// clock and a main-thread queue to drain, and the log captured.
class SdkTest : public ::testing::Test {
 protected:
  SdkTest() {
    engine::MainThreadQueue::instance().clear();
    sdk::resetStandIns();
    engine::setPlatform(&platform);
    world = std::make_unique<engine::World>();
  }
  ~SdkTest() override {
    world.reset();
    engine::MainThreadQueue::instance().clear();
    sdk::resetStandIns();
    engine::setPlatform(nullptr);
  }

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

  engine::HeadlessPlatform platform;
  engine::LogCapture log;
  std::unique_ptr<engine::World> world;
};

}  // namespace sdktest
