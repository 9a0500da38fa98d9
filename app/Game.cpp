#include "app/Game.h"

#include <iostream>
#include <memory>

#include "app/LogFile.h"
#include "app/StartScene.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/store/DataDir.h"
#include "engine/store/SettingsCommand.h"
#include "engine/store/SqliteSettingsStore.h"
#include "game/level/LevelFlags.h"

namespace app {

namespace {

constexpr int kDefaultHeadlessFrames = 600;

std::filesystem::path dataDirOf(const AppOptions& o) {
  return o.dataDir.empty() ? engine::defaultDataDir() : o.dataDir;
}

// Restores the process-wide services when a run ends, so tests can run the game in-process.
struct ServiceScope {
  std::unique_ptr<engine::SqliteSettingsStore> store;
  engine::HeadlessPlatform headless;
  ~ServiceScope() {
    engine::setSettings(nullptr);
    engine::setPlatform(nullptr);
  }
};

}  // namespace

int play(const AppOptions& o) {
  LogFile log;
  if (!o.logFile.empty() && !log.open(o.logFile)) {
    std::cerr << "stickcity: cannot write the log file " << o.logFile << "\n";
    return 1;
  }
  ServiceScope services;
  services.store = engine::SqliteSettingsStore::open(engine::settingsFilePath(dataDirOf(o)));
  engine::setSettings(services.store.get());
  for (auto& [key, value] : o.settings) engine::settings().setInt(key, value);

  services.headless.reachability =
      o.offline ? engine::NetworkReachability::NotReachable : engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  if (o.memoryMB) services.headless.memoryMB = *o.memoryMB;
  engine::setPlatform(&services.headless);

  engine::World world;
  auto& input = world.service<engine::InputSystem>();
  if (!o.inputFile.empty() && !input.loadScript(o.inputFile)) return 1;

  applyLevelFlags(o.level, o.character);
  if (!loadStartScene(world, o)) return 1;

  bool windowed = !o.headless;
  if (windowed) {
    std::cerr << "stickcity: the window is not built yet; running headless\n";
  }
  int frames = o.frames >= 0 ? o.frames : kDefaultHeadlessFrames;
  float frameSeconds = 1.0f / o.fps;
  for (int i = 0; i < frames && !engine::platform().quitRequested(); ++i) world.runFrame(frameSeconds);
  return 0;
}

int run(int argc, const char* const* argv) {
  AppOptions options;
  if (auto code = parseOptions(argc, argv, options, std::cout, std::cerr)) return *code;
  switch (options.command) {
    case AppOptions::Command::Settings:
      return engine::runSettingsCommand(options.settingsArgs, dataDirOf(options), std::cout, std::cerr);
    case AppOptions::Command::Validate:
      return validateShippedContent(options, std::cout, std::cerr);
    default:
      return play(options);
  }
}

}  // namespace app
