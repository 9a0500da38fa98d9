// Settings store speed: reads from the mirror, durable writes, and the worst write a frame can
// see while the background thread checkpoints the journal. The store lives under TMPDIR (or
// /tmp), so run it on the kind of disk the game will use.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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
    path_ = fs::temp_directory_path() / ("stickcity-bench-" + std::to_string(std::random_device{}()));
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
  for (const char* key : {"Score", "Mode", "unlockNum", "SelectedPlayer", "Player1", "Player2", "Player3", "Player4",
                          "unlockPlayerNum", "RopeCount", "PTC"})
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
  // Whether the worst write lost the processor to another program (the machine's doing, not the
  // store's) or waited by itself (a lock, a sync), from the thread's context switches around it.
  double worst = -1, worstUnpreempted = 0;
  long worstPreempted = 0, worstWaited = 0, worstFaults = 0;
  double worstSystemUs = 0, worstUserUs = 0;
  for (auto _ : state) {
    BenchDir dir;
    auto store = engine::SqliteSettingsStore::open(dir.file());
    fillLikeTheGame(*store);
    micros.clear();
    for (int i = 0; i < writes; ++i) {
      rusage before{}, after{};
      getrusage(RUSAGE_THREAD, &before);
      auto start = Clock::now();
      store->setInt(i % 2 ? "Score" : "RopeCount", i);
      double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      getrusage(RUSAGE_THREAD, &after);
      micros.push_back(us);
      long preempted = after.ru_nivcsw - before.ru_nivcsw;
      if (us > worst) {
        worst = us;
        worstPreempted = preempted;
        worstWaited = after.ru_nvcsw - before.ru_nvcsw;
        worstSystemUs =
            (after.ru_stime.tv_sec - before.ru_stime.tv_sec) * 1e6 + (after.ru_stime.tv_usec - before.ru_stime.tv_usec);
        worstUserUs =
            (after.ru_utime.tv_sec - before.ru_utime.tv_sec) * 1e6 + (after.ru_utime.tv_usec - before.ru_utime.tv_usec);
        worstFaults = after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt;
      }
      if (preempted == 0) worstUnpreempted = std::max(worstUnpreempted, us);
      if (gap.count() > 0) std::this_thread::sleep_for(gap);
    }
    checkpoints = store->checkpointCount();
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["p999_us"] = micros[micros.size() * 999 / 1000];
  state.counters["max_us"] = micros.back();
  state.counters["max_preempted"] = static_cast<double>(worstPreempted);
  state.counters["max_waited"] = static_cast<double>(worstWaited);
  state.counters["max_unpreempted_us"] = worstUnpreempted;
  state.counters["max_sys_us"] = worstSystemUs;
  state.counters["max_user_us"] = worstUserUs;
  state.counters["max_faults"] = static_cast<double>(worstFaults);
  state.counters["checkpoints"] = checkpoints;
}
BENCHMARK(BM_SetIntWorstWriteDuringCheckpoints)
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
