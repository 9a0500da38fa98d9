#include "app/Game.h"

#include <chrono>
#include <iostream>
#include <memory>

#include "app/BotCommand.h"
#include "app/FrameTimeReport.h"
#include "app/LogFile.h"
#include "app/NavMeshBake.h"
#include "app/RenderStatsReport.h"
#include "app/StartScene.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/DataDir.h"
#include "engine/store/SettingsCommand.h"
#include "engine/store/SqliteSettingsStore.h"
#include "engine/window/PadBindings.h"
#include "engine/window/Window.h"
#include "game/level/LevelFlags.h"
#include "game/level/SoundSettings.h"
#include "sdk/ads/StandIns.h"
#include "sdk/consent/ConsentBehaviour.h"
#include "sdk/consent/ConsentInformation.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace app {

namespace {

// Used when --frames is not given; at the default 60 frames per second this is 10 seconds of game
// time.
constexpr int kDefaultHeadlessFrames = 600;

// Shared by play and the settings subcommand, so both work on the same store.
std::filesystem::path dataDirOf(const AppOptions& o) {
  return o.dataDir.empty() ? engine::defaultDataDir() : o.dataDir;
}

// The window's frame loop: wall-clock time, drawing, sound. Returns the exit code.
int playWindowed(engine::World& world, const AppOptions& o) {
  engine::Window window;
  engine::WindowOptions windowOptions;
  windowOptions.vsync = !o.renderStats;  // measured uncapped
  if (!window.open("Stick City", o.windowWidth, o.windowHeight, windowOptions)) {
    std::cerr << "stickcity: cannot open a window\n";
    return 1;
  }
  // What the game controller's buttons do is the game's to say.
  engine::installPadBindings(world, engine::assetsRoot() / "config" / "pad.json");
  engine::SdlAudioDevice audio;
  audio.open();  // silent when the machine has no sound device
  auto& render = world.service<engine::RenderSystem>();
  render.attach(window);
  render.setRenderScale(o.renderScale ? *o.renderScale : engine::appConfig().renderScale);
  world.service<engine::DebugDraw>().setEnabled(o.debugDraw);
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  world.setRealClock([start] { return std::chrono::duration<double>(Clock::now() - start).count(); });
  auto last = Clock::now();
  RenderStatsReport report;
  int code = 0;
  for (int i = 0; o.frames < 0 || i < o.frames; ++i) {
    if (!window.pumpEvents(world) || engine::platform().quitRequested()) break;
    auto now = Clock::now();
    // A stall (a dragged window, a breakpoint) counts as one long frame, not a leap in time.
    float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
    if (i > 0) report.addFrame(std::chrono::duration<double, std::milli>(now - last).count(), render.stats().cpuMilliseconds,
                               render.stats().drawCalls);
    last = now;
    world.runFrame(dt);
    bool lastFrame = o.frames >= 0 && i + 1 == o.frames;
    if (lastFrame && !o.screenshotFile.empty() && !window.saveScreenshot(o.screenshotFile)) code = 1;
    window.present();
  }
  if (o.renderStats) report.print(std::cerr, window.pixelWidth(), window.pixelHeight());
  render.detach();
  return code;
}

}  // namespace

// Returns 1 when something cannot be opened or loaded, 2 for a bad --consent value, and otherwise
// the result of the frame loop.
int play(const AppOptions& o) {
  // Declared first and so destroyed last: lines logged while the world and the runtime shut down
  // still reach the file.
  LogFile log;
  if (!o.logFile.empty() && !log.open(o.logFile)) {
    std::cerr << "stickcity: cannot write the log file " << o.logFile << "\n";
    return 1;
  }
  // This run's launch: every service below belongs to it and ends with it, newest first.
  engine::Runtime runtime;
  engine::setSettings(&runtime.adopt(engine::SqliteSettingsStore::open(engine::settingsFilePath(dataDirOf(o)))));
  // Written as soon as the store is open, ahead of the sound settings and the first scene, so
  // whatever reads settings from here on finds the new values.
  for (auto& [key, value] : o.settings) engine::settings().setInt(key, value);
  applySoundSettings();

  // Headless is either asked for or forced by a missing display; only the second case prints a
  // notice.
  bool windowed = !o.headless && engine::Window::displayAvailable();
  if (!o.headless && !windowed) std::cerr << "stickcity: no display here; running headless\n";
  if (windowed) {
    // A person is playing: real addresses open, real network state (unless told offline).
    auto& desktop = runtime.adopt(std::make_unique<engine::DesktopPlatform>());
    desktop.offline = o.offline;
    if (o.memoryMB) desktop.memoryMB = *o.memoryMB;
    engine::setPlatform(&desktop);
  } else {
    auto& headless = runtime.adopt(std::make_unique<engine::HeadlessPlatform>());
    headless.reachability = o.offline ? engine::NetworkReachability::NotReachable
                                      : engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    if (o.memoryMB) headless.memoryMB = *o.memoryMB;
    engine::setPlatform(&headless);
  }

  // Declared after the runtime and so destroyed before it, which keeps the settings and the
  // platform alive while the world's services end.
  engine::World world;
  // Physics makes its pools on first use, milliseconds of work: made at launch, it does not
  // stall the frame that wakes the first scene with a collider.
  world.service<engine::PhysicsWorld>();
  auto& input = world.service<engine::InputSystem>();
  if (!o.inputFile.empty() && !input.loadScript(o.inputFile)) return 1;

  // Must come before the lines below, which build their paths from assetsRoot().
  if (!o.assetsDir.empty()) engine::setAssetsRoot(o.assetsDir);
  sdk::StandInOptions standIns;
  standIns.adsFile = o.adsFile.string();
  // Without an address the game reads the configuration shipped with it, as a first fetch would.
  standIns.remoteConfigAddress =
      o.remoteConfig.empty() ? (engine::assetsRoot() / "config" / "remote-config.json").string() : o.remoteConfig;
  standIns.assetsDir = engine::assetsRoot();
  standIns.dataDir = dataDirOf(o);
  standIns.workerThreadDelivery = windowed;
  std::string standInError;
  if (!sdk::configureFromFlags(standIns, standInError)) {
    std::cerr << "stickcity: " << standInError << "\n";
    return 1;
  }
  engine::AnimatorControllerLibrary::instance().setDirectory(engine::assetsRoot() / "animators");
  engine::installAppConfig(engine::assetsRoot() / "config" / "app.json");
  // Headless runs have nobody to answer the consent form, so by default the player consents.
  sdk::ConsentBehaviour consent;
  std::string consentError;
  // Headless without --consent becomes "required,consent". In a window the empty flag stays empty,
  // the parsing is skipped and the default ConsentBehaviour is used.
  std::string consentFlag = o.consent.empty() && !windowed ? "required,consent" : o.consent;
  if (!consentFlag.empty() && !sdk::tryParseConsentFlag(consentFlag, consent, consentError)) {
    std::cerr << "stickcity: --consent: " << consentError << "\n";
    return 2;
  }
  sdk::ConsentInformation::configure(consent);
  // Applied before the start scene loads, since they concern a run that starts in the level scene.
  applyLevelFlags(o.level, o.character);
  if (!loadStartScene(world, o)) return 1;

  if (windowed) return playWindowed(world, o);
  // These three flags only draw a notice in a headless run; the exit code stays the same.
  if (!o.screenshotFile.empty()) std::cerr << "stickcity: --screenshot needs a window; none taken\n";
  if (o.renderStats) std::cerr << "stickcity: --render-stats needs a window; nothing is drawn headless\n";
  if (o.debugDraw) std::cerr << "stickcity: --debug-draw needs a window; nothing is drawn headless\n";
  // --frames 0 is a valid request and runs no frame at all; only a negative count picks the
  // default.
  int frames = o.frames >= 0 ? o.frames : kDefaultHeadlessFrames;
  // Each frame advances the game by the same step, about 0.0167 s at 60, however long it really
  // took.
  float frameSeconds = 1.0f / o.fps;
  auto& scenes = world.service<engine::SceneManager>();
  int ran = 0;
  // Room is reserved only when the report was asked for.
  FrameTimeReport frameTimes(o.frameTimes ? frames : 0);
  for (; ran < frames && !engine::platform().quitRequested(); ++ran) {
    auto frameStart = std::chrono::steady_clock::now();
    world.runFrame(frameSeconds);
    // The clock is read before the waits below, so they are not counted in the frame's time.
    if (o.frameTimes)
      frameTimes.addFrame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count(),
                          scenes.activeSceneIndex());
    // Work on other threads lands in the next frame on every run, however fast the machine.
    scenes.waitForLoadingThreads();
    sdk::RemoteConfig::instance().waitForFetches();
  }
  if (o.frameTimes) frameTimes.print(std::cerr);
  std::cerr << "stickcity: ran " << ran << " frames headless; ended in scene " << scenes.activeSceneIndex() << " \""
            << scenes.activeSceneName() << "\"\n";
  return 0;
}

int run(int argc, const char* const* argv) {
  AppOptions options;
  // Tests whether there is a code, not its value: --help gives 0 and still has to stop here.
  if (auto code = parseOptions(argc, argv, options, std::cout, std::cerr)) return *code;
  switch (options.command) {
    case AppOptions::Command::Settings:
      return engine::runSettingsCommand(options.settingsArgs, dataDirOf(options), std::cout, std::cerr);
    case AppOptions::Command::Validate: {
      engine::Runtime runtime;  // what validation loads lives and ends with it
      return validateShippedContent(options, std::cout, std::cerr);
    }
    case AppOptions::Command::Bot:
      return runBotCommand(options, std::cout, std::cerr);
    case AppOptions::Command::BakeNavMesh:
      // bakeNavMeshes is not given the options, so the assets folder has to be set beforehand.
      if (!options.assetsDir.empty()) engine::setAssetsRoot(options.assetsDir);
      return bakeNavMeshes(options.navMeshDir.empty() ? engine::NavMeshCache::defaultBakedDir() : options.navMeshDir,
                           std::cout, std::cerr);
    // Covers Play, and also Help, which parseOptions never sets: --help has already ended the run
    // through its returned code.
    default:
      return play(options);
  }
}

}  // namespace app
