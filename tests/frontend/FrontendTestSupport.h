#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/store/MemorySettingsStore.h"

namespace engine {
class InputSystem;
class SceneManager;
}  // namespace engine

namespace fronttest {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Every front-end test starts as a fresh install on a fresh launch: an empty store, the game's
/// statics and every stand-in at launch values, the platform offline or online as the test says,
/// the log captured, and a world with the input system and the scene manager on the shipped assets.
class FrontendTest : public ::testing::Test {
 protected:
  FrontendTest();
  ~FrontendTest() override;

  /// The game starting again with the same store: a new Runtime (statics and stand-ins at launch
  /// values) and a new world.
  void relaunch();
  /// Loads the build-list scene now, as the executable does at launch.
  void launch(int sceneIndex = 0);
  void setOnline(bool online);

  void frame();
  /// Frames of 1/60 s until at least seconds of real time have passed.
  void runFor(double seconds);
  /// Frames until done() holds, at most maxSeconds; false when it never did.
  bool runUntil(const std::function<bool()>& done, double maxSeconds);
  /// Frames until the named scene is the active one.
  bool runUntilScene(const std::string& name, double maxSeconds);
  double now() const;
  std::string scene() const;

  /// Clicks the named button through the input system's script, as a scripted player does; the
  /// click lands in the next frame, which this runs.
  void click(const std::string& buttonName);
  /// The active object of that name, or nullptr.
  engine::GameObject* find(const std::string& name) const;
  /// Any object of that name, active or not, or nullptr.
  engine::GameObject* findAny(const std::string& name) const;
  /// Whether the named object exists and is active in the hierarchy.
  bool shown(const std::string& name) const;
  /// The text of the named Text object ("<missing>" when there is none).
  std::string textOf(const std::string& name) const;
  template <class T>
  T* component() const {
    return world->findObjectOfType<T>(true);
  }

  int stored(const char* key) const { return store.getInt(key); }
  void storeValue(const char* key, int value) { store.setInt(key, value); }
  std::vector<std::string> lines() const;

  engine::MemorySettingsStore store;
  engine::HeadlessPlatform platform;
  engine::LogCapture log;
  /// This launch; the world below belongs to it and is always gone before it.
  std::optional<engine::Runtime> runtime;
  std::unique_ptr<engine::World> world;
  /// Frames wait for loading threads and remote-configuration fetches to finish their work (off
  /// for tests that hold a load back).
  bool waitForLoads = true;
  engine::InputSystem* input = nullptr;
  engine::SceneManager* scenes = nullptr;

 private:
  void freshLaunch();
  void freshWorld();
};

/// Resets every process-wide value of the game and of the stand-ins.
void freshLaunch();

}  // namespace fronttest
