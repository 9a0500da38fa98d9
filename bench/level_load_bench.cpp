// The level scene from file to first frame: reading and parsing the file, building its objects,
// the navigation mesh (baked, or taken from its cache) and the first frame. A player waits for
// this at every level start.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"

using namespace engine;

namespace {

constexpr int kLevelScene = 5;
const std::filesystem::path kCache = std::filesystem::temp_directory_path() / "stickcity-bench-navcache";

/// One load of the level into a fresh world; returns the objects it made.
size_t loadLevel(const std::filesystem::path& cache, benchmark::State& state) {
  Runtime runtime;
  MemorySettingsStore store;
  setSettings(&store);
  LogCapture quiet;
  World world;
  world.service<NavigationWorld>().setCacheDir(cache);
  const auto errors = world.service<SceneManager>().loadSceneNow(kLevelScene);
  if (!errors.empty()) state.SkipWithError("the level scene did not load");
  world.runFrame(1.0f / 60.0f);
  if (!world.service<NavigationWorld>().hasMesh()) state.SkipWithError("no navigation mesh");
  return world.objectCount();
}

void setUp() {
  setAssetsRoot(std::filesystem::path(SC_SOURCE_DIR) / "assets");
  AnimatorControllerLibrary::instance().setDirectory(assetsRoot() / "animators");
}

// With the mesh in the cache, as every load after the first.
void LevelLoadCached(benchmark::State& state) {
  setUp();
  size_t objects = loadLevel(kCache, state);  // fills the cache
  for (auto _ : state) objects = loadLevel(kCache, state);
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(LevelLoadCached)->Unit(benchmark::kMillisecond)->Repetitions(7)->UseRealTime();

// No cache: the whole city's mesh is baked during the load.
void LevelLoadBaking(benchmark::State& state) {
  setUp();
  for (auto _ : state) loadLevel({}, state);
}
BENCHMARK(LevelLoadBaking)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

}  // namespace
