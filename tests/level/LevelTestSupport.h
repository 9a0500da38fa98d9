#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/PlaceholderName.h"

namespace leveltest {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Every level test starts as a fresh launch: a Runtime of its own (statics at launch values),
/// an empty store, the log captured. Worlds the tests make belong to the runtime.
class FreshLaunch : public ::testing::Test {
 protected:
  FreshLaunch() { engine::setSettings(&store); }

  int stored(const char* key) const { return store.getInt(key); }
  void storeValue(const char* key, int value) { store.setInt(key, value); }

  engine::Runtime runtime;
  engine::MemorySettingsStore store;
  engine::LogCapture log;
};

/// A fresh launch inside one test (a table of cases) on the fixture's store: a Runtime of its own,
/// so the case's statics, queues and stand-ins start at launch values. Declare it before the case's
/// world, which must end first.
struct CaseLaunch {
  explicit CaseLaunch(engine::SettingsStore& store) { engine::setSettings(&store); }
  engine::Runtime runtime;
};

/// Runs frames of 1/60 s until at least `seconds` of real time have passed.
inline void runSeconds(engine::World& world, double seconds) {
  const int frames = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < frames; ++i) world.runFrame(kFrame);
}

/// The text of every log line, in order.
inline std::vector<std::string> lines(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (auto& e : log.entries()) out.push_back(e.text);
  return out;
}

/// The log lines that start with the prefix.
inline std::vector<std::string> linesStartingWith(const engine::LogCapture& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& e : log.entries())
    if (e.text.rfind(prefix, 0) == 0) out.push_back(e.text);
  return out;
}

}  // namespace leveltest

namespace leveltest {

/// Interstitial requests the ad facade let through when no ad manager exists (a level loaded on
/// its own has none): the facade answers each with its "Instance Not Found !" warning.
int requestsWithoutManager(const engine::LogCapture& log);

/// Opens one placement of the ad rules and closes the others, so that each request the facade
/// lets through is known to be at that placement. The rules holder is never woken, so it does
/// not fetch a configuration that would change them.
class OnlyPlacement {
 public:
  OnlyPlacement(engine::World& world, PlaceholderName open);
  ~OnlyPlacement();
  OnlyPlacement(const OnlyPlacement&) = delete;
  OnlyPlacement& operator=(const OnlyPlacement&) = delete;
};

}  // namespace leveltest
