// The browser build's entry point: the same launch as the desktop window's, driven by the page's
// frame callback instead of a loop, with the settings store in IndexedDB.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/StartScene.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/FlushingSettingsStore.h"
#include "engine/platform/WebPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ValidatedContent.h"
#include "engine/store/DataDir.h"
#include "engine/store/SqliteSettingsStore.h"
#include "engine/window/PadBindings.h"
#include "engine/window/Window.h"
#include "game/level/LevelFlags.h"
#include "game/level/SoundSettings.h"
#include "sdk/ads/StandIns.h"
#include "sdk/consent/ConsentBehaviour.h"
#include "sdk/consent/ConsentInformation.h"
#include "web/PageHooks.h"
#include "web/WebAudioDevice.h"

namespace {

constexpr const char* kAssets = "/assets";      // preloaded into the page's file system
constexpr const char* kData = "/data";          // IndexedDB, mounted before the game starts
constexpr const char* kNavMeshes = "/navmesh";  // the meshes baked with the build, preloaded

// One launch in the page. Members end in reverse order: the runtime outlives everything.
struct WebGame {
  engine::Runtime runtime;
  std::unique_ptr<engine::FlushingSettingsStore> store;
  engine::WebPlatform platform;
  std::unique_ptr<engine::World> world;
  engine::Window window;
  web::WebAudioDevice worklet;  // the page's sound where the browser has AudioWorklet...
  engine::SdlAudioDevice audio;  // ...and SDL's where it has not
  double last = 0;
};

WebGame* game = nullptr;

// The size the page gives the canvas (the screen less a notch's insets), in CSS pixels; SDL scales
// by devicePixelRatio and follows the canvas's later sizes.
// clang-format off
EM_JS(int, scPageWidth, (), { return Math.round(Module.canvas.getBoundingClientRect().width) || window.innerWidth; });
EM_JS(int, scPageHeight, (), { return Math.round(Module.canvas.getBoundingClientRect().height) || window.innerHeight; });
// A page cannot close its tab: the page shows its goodbye, with a way back in.
EM_JS(void, scLeavePage, (), { if (Module.scLeave) Module.scLeave(); });
EM_JS(int, scStorageReady, (), { return Module.scStorageReady ? 1 : 0; });
// A phone's primary pointer is a finger: the objective lists the touch controls from the start.
EM_JS(int, scTouchScreen, (), { return window.matchMedia && window.matchMedia("(pointer: coarse)").matches ? 1 : 0; });
// IndexedDB is read into the file system once, before the store opens.
EM_JS(void, scMountStorage, (const char* dir), {
  const path = UTF8ToString(dir);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, function(err) {
    if (err) console.error("settings store: cannot read IndexedDB (" + err + "); starting afresh");
    Module.scStorageReady = true;
  });
});
// A page (a bench timing the browser) may set window.scRenderScale before the game starts to draw
// the 3D view at another share than the build's; 0 keeps the build's.
EM_JS(double, scPageRenderScale, (), { return typeof window.scRenderScale === "number" ? window.scRenderScale : 0; });
// clang-format on

bool start() {
  // The site ships the navigation meshes of its scenes; a mesh it lacks (sources switched at run
  // time) is baked once and kept with the settings in IndexedDB.
  engine::NavMeshCache::setDefaultBakedDir(kNavMeshes);
  // The build also records there which shipped scenes passed their check: those load unchecked.
  engine::ValidatedContent::setDefaultFile(std::string(kNavMeshes) + "/validated-content.txt");
  setenv("XDG_CACHE_HOME", "/data/cache", 1);
  game = new WebGame();
  // The page's console is the game's log: its few plain lines too (a run-time bake says so).
  engine::Debug::setEcho(true, true);
  auto& runtime = game->runtime;
  auto& sqlite = runtime.adopt(engine::SqliteSettingsStore::open(engine::settingsFilePath(kData)));
  game->store = std::make_unique<engine::FlushingSettingsStore>(sqlite, [] { engine::flushBrowserStorage(); });
  engine::setSettings(game->store.get());
  applySoundSettings();
  engine::setPlatform(&game->platform);

  game->world = std::make_unique<engine::World>();
  engine::World& world = *game->world;
  // Physics makes its pools on first use, milliseconds of work: made at launch, it does not
  // stall the frame that wakes the first scene with a collider.
  world.service<engine::PhysicsWorld>();
  world.service<engine::InputSystem>();
  engine::setAssetsRoot(kAssets);
  sdk::StandInOptions standIns;
  standIns.remoteConfigAddress = (engine::assetsRoot() / "config" / "remote-config.json").string();
  standIns.assetsDir = engine::assetsRoot();
  standIns.dataDir = kData;
  // The page has no threads: ad callbacks follow the frame clock.
  standIns.workerThreadDelivery = false;
  std::string error;
  if (!sdk::configureFromFlags(standIns, error)) std::fprintf(stderr, "stickcity: %s\n", error.c_str());
  engine::AnimatorControllerLibrary::instance().setDirectory(engine::assetsRoot() / "animators");
  engine::installAppConfig(engine::assetsRoot() / "config" / "app.json");
  sdk::ConsentInformation::configure(sdk::ConsentBehaviour{});
  applyLevelFlags(std::nullopt, std::nullopt);
  engine::InputState::setTouchScreen(scTouchScreen() != 0);

  engine::WindowOptions options;
  options.gles = true;
  if (!game->window.open("Stick City", std::max(1, scPageWidth()), std::max(1, scPageHeight()), options)) {
    std::fprintf(stderr, "stickcity: no WebGL 2 context in this browser\n");
    return false;
  }
  engine::installPadBindings(world, engine::assetsRoot() / "config" / "pad.json");
  // The browser lets it sound from the first touch on.
  if (!game->worklet.open()) game->audio.open();
  world.service<engine::RenderSystem>().attach(game->window);
  // A phone's screen has three to four times the pixels it shows: the 3D view is drawn at a part
  // of them and stretched, the user interface at full resolution.
  const double pageScale = scPageRenderScale();
  world.service<engine::RenderSystem>().setRenderScale(pageScale > 0 ? static_cast<float>(pageScale)
                                                                     : engine::appConfig().webRenderScale);
  world.setRealClock([] { return emscripten_get_now() / 1000.0; });
  app::AppOptions appOptions;
  if (!app::loadStartScene(world, appOptions)) return false;
  game->last = emscripten_get_now();
  return true;
}

// The player quit: the frames and the sound stop, what was stored is written out, and the page
// says goodbye instead of holding the last frame.
void leave() {
  emscripten_cancel_main_loop();
  game->worklet.close();
  game->audio.close();
  engine::flushBrowserStorage();
  scLeavePage();
}

void frame() {
  if (!game) {
    if (!scStorageReady()) return;
    if (!start()) {
      emscripten_cancel_main_loop();
      return;
    }
  }
  engine::World& world = *game->world;
  if (!game->window.pumpEvents(world) || engine::platform().quitRequested()) {
    leave();
    return;
  }
  double now = emscripten_get_now();
  // A hidden tab gets no frames; coming back counts as one long frame, not a leap in time.
  float dt = std::min(static_cast<float>((now - game->last) / 1000.0), 0.1f);
  game->last = now;
  world.runFrame(dt);
  game->worklet.pump(dt);
  web::publishFrame(world, now);
  game->window.present();
}

}  // namespace

int main() {
  scMountStorage(kData);
  // 0: the browser's own frame rate (requestAnimationFrame); main returns and the page lives on.
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}
