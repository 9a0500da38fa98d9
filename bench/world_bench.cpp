// The frame overhead of the world itself, and tag lookups, at the sizes a city level reaches.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Counter : public Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

void populate(World& world, int objects, int behaviours) {
  for (int i = 0; i < objects; ++i) {
    auto& go = world.createObject("object");
    if (i % 10 == 0) go.setTag(i % 20 == 0 ? "Target" : "Coin");
    if (i < behaviours) go.addComponent<Counter>();
  }
}

void BM_WorldFrame(benchmark::State& state) {
  World world;
  populate(world, 10000, 1000);
  world.runFrame(1.0f / 60);
  for (auto _ : state) world.runFrame(1.0f / 60);
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

void BM_FindWithTag(benchmark::State& state) {
  World world;
  populate(world, static_cast<int>(state.range(0)), 0);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(world.findWithTag(i % 2 ? "Target" : "Coin"));
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FindWithTag)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_CountWithTag(benchmark::State& state) {
  World world;
  populate(world, 10000, 0);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(world.countWithTag("Target"));
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CountWithTag)->Unit(benchmark::kMicrosecond);

// Every Ref read resolves its handle through the object table: the cost components pay per access.
void BM_RefGet(benchmark::State& state) {
  World world;
  std::vector<Ref<GameObject>> refs;
  for (int i = 0; i < 1000; ++i) refs.emplace_back(&world.createObject("object"));
  // Every other one gone, so both the live and the stale path are measured.
  for (size_t i = 0; i < refs.size(); i += 2) world.destroyImmediate(*refs[i].get());
  for (auto _ : state) {
    for (auto& r : refs) benchmark::DoNotOptimize(r.get());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(refs.size()));
}
BENCHMARK(BM_RefGet)->Unit(benchmark::kMicrosecond);

}  // namespace
