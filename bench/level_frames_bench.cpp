// The level as a player plays it, every frame of a minute: the city, the enemies of a Hard
// layout (level 1 on Main Street, where the hero fights them; level 10 across the city),
// whatever drives and lies about, and the hero running, turning, jumping, punching and kicking
// under assets/input/level-fight.txt. Reports frames per second and the median, 99th
// percentile and worst frame; the hero's distance and the targets left show that it played.
// Run it on one core: `taskset -c 0 build/bench/bench_level_frames`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/frontend/PlayerSelectionManger.h"
#include "game/frontend/menuMangaer.h"
#include "game/level/LevelController.h"
#include "game/session/Session.h"

using namespace engine;

namespace {

constexpr int kLevelScene = 5;
constexpr int kFrames = 3600;
constexpr float kFrame = 1.0f / 60;
const std::filesystem::path kCache = std::filesystem::temp_directory_path() / "stickcity-bench-navcache";

double percentile(std::vector<double> sorted, double share) {
  std::sort(sorted.begin(), sorted.end());
  return sorted[static_cast<size_t>(share * static_cast<double>(sorted.size() - 1))];
}

void LevelFrames(benchmark::State& state) {
  const std::filesystem::path source(SC_SOURCE_DIR);
  setAssetsRoot(source / "assets");
  AnimatorControllerLibrary::instance().setDirectory(assetsRoot() / "animators");
  std::vector<double> frames(kFrames);
  for (auto _ : state) {
    Runtime runtime;
    MemorySettingsStore store;
    store.setInt("PTC", 1);
    store.setInt("Mode", 2);
    setSettings(&store);
    session().LevelNum = static_cast<int>(state.range(0));
    LogCapture quiet;
    World world;
    world.service<NavigationWorld>().setCacheDir(kCache);
    if (!world.service<SceneManager>().loadSceneNow(kLevelScene).empty()) {
      state.SkipWithError("the level scene did not load");
      return;
    }
    if (!world.service<InputSystem>().loadScript(source / "assets" / "input" / "level-fight.txt")) {
      state.SkipWithError("the input script did not load");
      return;
    }
    world.runFrame(kFrame);  // Start for everything and the mesh: the load's cost, not a frame's
    auto* level = world.findObjectOfType<LevelController>(true);
    GameObject* hero = level ? level->players.at(static_cast<size_t>(session().playerNum)).get() : nullptr;
    if (!hero) {
      state.SkipWithError("no hero in the level");
      return;
    }
    const size_t targetsAtStart = world.countWithTag("Target");
    double metres = 0, nearest = 1e9;
    Vector3 last = hero->transform().position();
    for (int i = 0; i < kFrames; ++i) {
      auto start = std::chrono::steady_clock::now();
      world.runFrame(kFrame);
      frames[static_cast<size_t>(i)] =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      Vector3 now = hero->transform().position();
      metres += (now - last).magnitude();
      last = now;
      for (GameObject* target : world.findGameObjectsWithTag("Target"))
        nearest = std::min(nearest, static_cast<double>((target->transform().position() - now).magnitude()));
    }
    double total = 0;
    for (double f : frames) total += f;
    state.SetIterationTime(total / 1000);
    state.counters["fps"] = kFrames / (total / 1000);
    state.counters["p50_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["worst_ms"] = *std::max_element(frames.begin(), frames.end());
    state.counters["hero_m"] = metres;
    state.counters["nearest_target_m"] = nearest;
    state.counters["targets"] = static_cast<double>(targetsAtStart);
    state.counters["targets_left"] = static_cast<double>(world.countWithTag("Target"));
    state.counters["objects"] = static_cast<double>(world.objectCount());
  }
}
BENCHMARK(LevelFrames)
    ->ArgName("level")
    ->Arg(0)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime();

}  // namespace
