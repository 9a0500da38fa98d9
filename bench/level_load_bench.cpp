// The level scene from file to first frame, part by part: reading the file, parsing and checking
// it (both on the loading thread in the game), building and waking its objects, the navigation
// mesh (from its cache, or baked) and the first frame. A player waits for this at every level
// start; each part is a counter in milliseconds, so the repetitions give each one's median.
// Beside them, a plain parse of the same text (plain_parse_ms) and what parsing and checking
// cost against it (parse_over_plain): with the build's record of checked content the shipped file
// is only read, not checked (goal: at most 1.3x); LevelLoadChecked loads without the record.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/FileReader.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;
const std::filesystem::path kCache = std::filesystem::temp_directory_path() / "stickcity-bench-navcache";

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Parts {
  double read = 0, parse = 0, objects = 0, navmesh = 0, firstFrame = 0, plainParse = 0;
  bool vouched = false;
  double total() const { return read + parse + objects + navmesh + firstFrame; }
};

void setUp() {
  setAssetsRoot(std::filesystem::path(SC_SOURCE_DIR) / "assets");
  AnimatorControllerLibrary::instance().setDirectory(assetsRoot() / "animators");
}

/// One load of the level into a fresh world, timed by parts; false when it did not load.
bool loadLevel(const std::filesystem::path& cache, const std::filesystem::path& record, Parts& parts, size_t& objects) {
  Runtime runtime;
  setUp();  // the assets folder is the launch's
  MemorySettingsStore store;
  setSettings(&store);
  LogCapture quiet;
  World world;
  auto& nav = world.service<NavigationWorld>();
  nav.setCacheDir(cache);
  nav.setBakedDir({});
  auto& scenes = world.service<SceneManager>();
  const std::filesystem::path file = assetsRoot() / "scenes" / "level.json";
  PrefabLibrary& prefabs = scenes.prefabs();
  prefabs.setValidatedRecord(record);
  auto text = readFileInChunks(file, {});
  if (!text) return false;
  auto plainStart = Clock::now();
  SceneFile plain = SceneFile::parse(*text, "assets/scenes/level.json");
  auto plainEnd = Clock::now();
  if (!plain.json) return false;
  auto start = Clock::now();
  Clock::time_point read = start;
  PreparedScene prepared = prepareScene(file, "assets/scenes/level.json", {}, prefabs, [&read](float p) {
    if (p >= 0.5f && p < 0.6f) read = Clock::now();
  });
  auto parsed = Clock::now();
  if (!prepared.document || !switchScene(world, prefabs, *prepared.document).empty()) return false;
  auto built = Clock::now();
  if (!nav.bake()) return false;
  auto meshed = Clock::now();
  world.runFrame(1.0f / 60.0f);
  auto framed = Clock::now();
  parts = {msBetween(start, read),   msBetween(read, parsed),   msBetween(parsed, built),
           msBetween(built, meshed), msBetween(meshed, framed), msBetween(plainStart, plainEnd),
           prepared.vouched};
  objects = world.objectCount();
  return true;
}

void run(benchmark::State& state, const std::filesystem::path& cache, const std::filesystem::path& record) {
  Parts parts, sum;
  size_t objects = 0;
  if (!cache.empty()) loadLevel(cache, record, parts, objects);  // fills the cache, and every lazy table
  int n = 0;
  for (auto _ : state) {
    if (!loadLevel(cache, record, parts, objects)) {
      state.SkipWithError("the level scene did not load");
      return;
    }
    state.SetIterationTime(parts.total() / 1000);
    sum.read += parts.read, sum.parse += parts.parse, sum.objects += parts.objects;
    sum.navmesh += parts.navmesh, sum.firstFrame += parts.firstFrame, sum.plainParse += parts.plainParse;
    sum.vouched = parts.vouched;
    ++n;
  }
  const double k = n > 0 ? 1.0 / n : 0;
  state.counters["read_ms"] = sum.read * k;
  state.counters["parse_check_ms"] = sum.parse * k;
  state.counters["objects_ms"] = sum.objects * k;
  state.counters["navmesh_ms"] = sum.navmesh * k;
  state.counters["first_frame_ms"] = sum.firstFrame * k;
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["plain_parse_ms"] = sum.plainParse * k;
  state.counters["parse_over_plain"] = sum.plainParse > 0 ? sum.parse / sum.plainParse : 0;
  state.counters["vouched"] = sum.vouched ? 1 : 0;
}

// The first preparation in a process, as at a cold start: its clips are synthesised for the first
// time. prepare_ms is what the load waits for; music_ms is when the clips being made beside it are
// done (the preparation used to wait for them). Run it on its own (--benchmark_filter=Cold): only
// the first load of a process is cold.
void LevelPrepareCold(benchmark::State& state) {
  Runtime runtime;
  setUp();
  LogCapture quiet;
  PrefabLibrary prefabs(assetsRoot());
  prefabs.setValidatedRecord(SC_VALIDATED_RECORD);
  double prepareMs = 0, musicMs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    PreparedScene prepared =
        prepareScene(assetsRoot() / "scenes" / "level.json", "assets/scenes/level.json", {}, prefabs);
    auto ready = Clock::now();
    for (auto& value : prepared.warming) value.wait();
    auto made = Clock::now();
    prepareMs = msBetween(start, ready);
    musicMs = msBetween(start, made);
    state.SetIterationTime(prepareMs / 1000);
  }
  state.counters["prepare_ms"] = prepareMs;
  state.counters["music_ms"] = musicMs;
}
BENCHMARK(LevelPrepareCold)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1)->UseManualTime();

// With the mesh in the cache (or baked with the build) and the build's record of checked content,
// as every player's level start.
void LevelLoadCached(benchmark::State& state) { run(state, kCache, SC_VALIDATED_RECORD); }
BENCHMARK(LevelLoadCached)->Unit(benchmark::kMillisecond)->Repetitions(7)->UseManualTime();

// As above without the record: the file is checked as an edited one would be.
void LevelLoadChecked(benchmark::State& state) { run(state, kCache, {}); }
BENCHMARK(LevelLoadChecked)->Unit(benchmark::kMillisecond)->Repetitions(7)->UseManualTime();

// No mesh anywhere: the whole city's mesh is baked during the load.
void LevelLoadBaking(benchmark::State& state) { run(state, {}, SC_VALIDATED_RECORD); }
BENCHMARK(LevelLoadBaking)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();

}  // namespace
