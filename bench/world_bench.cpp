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

// Eight distinct kinds on one object, as a hero with its animator, body, colliders and scripts.
template <int N>
class Part : public Component {
 public:
  int value = N;
};
class Base : public Component {};
class Derived : public Base {};

GameObject& eightParts(World& world) {
  auto& go = world.createObject("hero");
  go.addComponent<Part<1>>();
  go.addComponent<Part<2>>();
  go.addComponent<Part<3>>();
  go.addComponent<Part<4>>();
  go.addComponent<Part<5>>();
  go.addComponent<Part<6>>();
  go.addComponent<Part<7>>();
  go.addComponent<Derived>();
  return go;
}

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

template <class T>
void BM_GetComponent(benchmark::State& state) {
  World world;
  GameObject& go = eightParts(world);
  // Every kind asked for once first, as the interface asks several of each element, so the
  // one measured is not the only answer the object keeps.
  benchmark::DoNotOptimize(go.getComponent<Part<1>>());
  benchmark::DoNotOptimize(go.getComponent<Part<2>>());
  benchmark::DoNotOptimize(go.getComponent<Part<3>>());
  benchmark::DoNotOptimize(go.getComponent<Part<4>>());
  benchmark::DoNotOptimize(go.getComponent<Part<5>>());
  benchmark::DoNotOptimize(go.getComponent<Part<6>>());
  benchmark::DoNotOptimize(go.getComponent<Part<7>>());
  benchmark::DoNotOptimize(go.getComponent<Derived>());
  benchmark::DoNotOptimize(go.getComponent<Base>());
  benchmark::DoNotOptimize(go.getComponent<Counter>());
  for (auto _ : state) benchmark::DoNotOptimize(go.getComponent<T>());
}
BENCHMARK(BM_GetComponent<Part<1>>)->Name("BM_GetComponentFirstOfEight");
BENCHMARK(BM_GetComponent<Derived>)->Name("BM_GetComponentEighthOfEight");
BENCHMARK(BM_GetComponent<Base>)->Name("BM_GetComponentEighthByBase");
BENCHMARK(BM_GetComponent<Counter>)->Name("BM_GetComponentAbsent");

}  // namespace
