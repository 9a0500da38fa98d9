// Settings store speed: reads from the mirror, durable writes, and the worst write a frame can
// see while the background thread checkpoints the journal. The store lives under TMPDIR (or
// /tmp), so run it on the kind of disk the game will use.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class BenchDir {
 public:
  BenchDir() {
    path_ =
        fs::temp_directory_path() / ("stickcity-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(path_);
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path file() const { return path_ / "settings.db"; }

 private:
  fs::path path_;
};

// The keys a long-played game holds.
void fillLikeTheGame(engine::SettingsStore& store) {
  for (const char* key : {"Score", "Mode", "unlockNum", "SelectedPlayer", "Player1", "Player2",
                          "Player3", "Player4", "unlockPlayerNum", "RopeCount", "PTC"})
    store.setInt(key, 1);
}

void BM_GetIntExistingKey(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::SqliteSettingsStore::open(dir.file());
  fillLikeTheGame(*store);
  engine::SettingsStore& settings = *store;  // the way components reach it: a virtual call
  for (auto _ : state) benchmark::DoNotOptimize(settings.getInt("unlockPlayerNum"));
}
BENCHMARK(BM_GetIntExistingKey)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetIntAbsentKey(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::SqliteSettingsStore::open(dir.file());
  fillLikeTheGame(*store);
  engine::SettingsStore& settings = *store;
  for (auto _ : state) benchmark::DoNotOptimize(settings.getInt("NeverWritten"));
}
BENCHMARK(BM_GetIntAbsentKey)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SetIntDurable(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::SqliteSettingsStore::open(dir.file());
  fillLikeTheGame(*store);
  int value = 0;
  for (auto _ : state) store->setInt("Score", ++value);
}
BENCHMARK(BM_SetIntDurable)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// Times every write on its own. Arg 0: writes back to back; arg N: N microseconds between
// writes, still far more often than any game writes. The journal can only start over once a
// checkpoint has caught up with the writer, so the back-to-back run lets it grow; at a millisecond
// apart it restarts after nearly every checkpoint.
void BM_SetIntWorstWriteDuringCheckpoints(benchmark::State& state) {
  const int writes = state.range(0) == 0 ? 20000 : state.range(0) < 1000 ? 5000 : 2000;
  const auto gap = std::chrono::microseconds(state.range(0));
  std::vector<double> micros;
  micros.reserve(writes);
  int checkpoints = 0;
  for (auto _ : state) {
    BenchDir dir;
    auto store = engine::SqliteSettingsStore::open(dir.file());
    fillLikeTheGame(*store);
    micros.clear();
    for (int i = 0; i < writes; ++i) {
      auto start = Clock::now();
      store->setInt(i % 2 ? "Score" : "RopeCount", i);
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      if (gap.count() > 0) std::this_thread::sleep_for(gap);
    }
    checkpoints = store->checkpointCount();
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["p999_us"] = micros[micros.size() * 999 / 1000];
  state.counters["max_us"] = micros.back();
  state.counters["checkpoints"] = checkpoints;
}
BENCHMARK(BM_SetIntWorstWriteDuringCheckpoints)
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
