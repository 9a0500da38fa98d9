#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/MyAdsManager.h"
#include "sdk/ads/PrimaryNetwork.h"
#include "sdk/ads/SecondaryNetwork.h"
#include "tests/support/TestSupport.h"

namespace adstest {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr const char* kUnityGame = "1234567";
inline constexpr const char* kUnityInterstitial = "Interstitial_Android";
inline constexpr const char* kUnityRewarded = "Rewarded_Android";

/// A remote configuration with every flag on and a capping time of 10 s.
nlohmann::json allOn();

/// The scene objects of the ad-manager prefab, built in code.
struct AdsRig {
  engine::GameObject* root = nullptr;
  AdsRemoteConfigManager* holder = nullptr;
  MyAdsManager* manager = nullptr;
  engine::GameObject* noInternetPanel = nullptr;
  engine::GameObject* backdrop = nullptr;
  engine::GameObject* simpleBanner = nullptr;
};

/// Every ads test starts as a fresh launch: stand-ins reset, statics at launch values, the
/// platform online with 4 GB, the log captured, a new world. Stand-in latencies are the shipped
/// defaults unless a test scripts them.
class AdsTest : public ::testing::Test {
 protected:
  AdsTest();
  ~AdsTest() override;

  /// A fresh launch inside one test (tables of cases): a new Runtime (stand-ins and statics at
  /// launch values) and world, every flag on in the served configuration.
  void relaunch();
  /// Serves doc as the remote configuration (a file in a temp folder).
  void serveConfig(const nlohmann::json& doc);
  /// A device that was online on an earlier run keeps the configuration it fetched then; a fetch
  /// made offline falls back to it.
  void keepConfigFromEarlierRun(const nlohmann::json& doc);
  /// Builds the manager object with its configuration holder and UI objects; configure runs
  /// before the object wakes (scene values). Defaults: test ids, secondary ids set.
  AdsRig& createManager(const std::function<void(MyAdsManager&)>& configure = {});
  /// A live-mode manager on a device with memoryMB of memory.
  AdsRig& createLiveManager(int memoryMB, const std::function<void(MyAdsManager&)>& configure = {});

  /// One frame of 1/60 s; remote-configuration fetches asked for during it are waited for, so
  /// their completion lands in the next frame on every run.
  void frame();
  /// Frames until at least seconds of real time have passed.
  void runFor(double seconds);
  /// Frames until the real clock reaches time (seconds since the world started).
  void runUntil(double time);
  /// Frames until done() holds, at most maxSeconds; false when it never did.
  bool runUntil(const std::function<bool()>& done, double maxSeconds);
  double now() const { return world->clock().realtimeSinceStartup; }

  void setOnline(bool online);
  /// Lines of the log with exactly this text.
  int logged(const std::string& text) const { return log.count(text); }
  std::vector<std::string> lines() const;

  sdk::PrimaryNetwork& primary() { return sdk::PrimaryNetwork::instance(); }
  sdk::SecondaryNetwork& secondary() { return sdk::SecondaryNetwork::instance(); }
  /// Real time of the first primary-network journal entry starting with prefix, or -1.
  double firstPrimary(const std::string& prefix) { return primary().journal().firstTime(prefix); }

  engine::HeadlessPlatform platform;
  testsupport::TempDir dir;
  engine::LogCapture log;
  /// This launch; the world below belongs to it and is always gone before it.
  std::optional<engine::Runtime> runtime;
  std::unique_ptr<engine::World> world;
  AdsRig rig;

 private:
  void freshLaunch();
  std::map<std::string, std::filesystem::path> servedFiles_;  // document text -> its file
};

}  // namespace adstest
