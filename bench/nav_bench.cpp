// Navigation costs: a city bake, loading that city from the mesh cache, and a frame of 100
// agents, ours (crowd, tuning sync and transform write-back) beside a bare Detour crowd of the
// same agents on the same mesh.
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/core/Debug.h"
#include "engine/nav/AgentCrowd.h"
#include "engine/nav/DetourPtr.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "tests/nav/TestCity.h"

using namespace engine;

namespace {

constexpr int kAgents = 100;
constexpr float kDt = 1.0f / 60;
const navtest::CityLayout kCity{};  // 400 m x 400 m, 100 buildings

// The process id in the name keeps two runs at once apart. Whatever an earlier process with the
// same id left there is deleted, so the first bake cannot find an old mesh. The directory itself
// is not created here.
std::filesystem::path freshCacheDir() {
  auto dir = std::filesystem::temp_directory_path() / ("stickcity-navbench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

// Picks an inner crossing, index 1 to blocksPerSide - 1 on both axes, then shifts it by up to 3 m
// in x and z and sets y to 0. Draws come from the caller's generator, so the order of calls
// decides who gets which point.
Vector3 randomCrossing(std::mt19937& rng) {
  std::uniform_int_distribution<int> pick(1, kCity.blocksPerSide - 1);
  std::uniform_real_distribution<float> jitter(-3, 3);
  Vector3 p = navtest::crossing(kCity, pick(rng), pick(rng));
  return {p.x + jitter(rng), 0, p.z + jitter(rng)};
}

void CityBake(benchmark::State& state) {
  Debug::setEcho(false, true);
  World world;
  navtest::buildCity(world, kCity);
  auto& nav = world.service<NavigationWorld>();
  nav.setCacheDir({});
  for (auto _ : state) {
    // Without the clear, later passes would start with the previous mesh still in place. Its cost
    // is part of the measured time.
    nav.clear();
    if (!nav.bake()) state.SkipWithError(nav.lastBake().error.c_str());
  }
  state.counters["polygons"] = nav.lastBake().polygons;
}
BENCHMARK(CityBake)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->UseRealTime();

void CityCacheLoad(benchmark::State& state) {
  Debug::setEcho(false, true);
  auto dir = freshCacheDir();
  World world;
  navtest::buildCity(world, kCity);
  auto& nav = world.service<NavigationWorld>();
  nav.setCacheDir(dir);
  nav.bake();  // fills the cache
  for (auto _ : state) {
    nav.clear();
    nav.bake();
    // A miss would still leave a usable mesh, but the time would then be that of a bake, so it is
    // reported as an error.
    if (!nav.lastBake().fromCache) state.SkipWithError("the mesh did not come from the cache");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(CityCacheLoad)->Unit(benchmark::kMillisecond)->Repetitions(7)->UseRealTime();

// Both crowds get the same start points and the same stream of destinations.
struct Plan {
  // The fixed seed repeats the same points on each run. The generator stays in the plan because
  // new goals are drawn from it later, in the order in which agents arrive.
  std::mt19937 rng{42};
  std::vector<Vector3> starts, goals;
  Plan() {
    for (int i = 0; i < kAgents; ++i) {
      starts.push_back(randomCrossing(rng));
      goals.push_back(randomCrossing(rng));
    }
  }
};

// state.range(0): 0 runs the whole world frame, 1 only the crowd step (what the frame adds on top
// is the world's own bookkeeping).
void AgentsOurs(benchmark::State& state) {
  Debug::setEcho(false, true);
  World world;
  navtest::buildCity(world, kCity);
  auto& nav = world.service<NavigationWorld>();
  nav.setCacheDir({});
  Plan plan;
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < kAgents; ++i) {
    GameObject& go = world.createObject("Agent");
    go.transform().setPosition(plan.starts[i]);
    agents.push_back(&go.addComponent<NavMeshAgent>());
  }
  world.runFrame(kDt);  // bakes
  // Destinations wait until the first frame has baked the mesh they are looked up on.
  for (int i = 0; i < kAgents; ++i) agents[i]->setDestination(plan.goals[i]);
  // One simulated second, untimed, gets the agents under way before measuring starts.
  for (int f = 0; f < 60; ++f) world.runFrame(kDt);
  for (auto _ : state) {
    for (int i = 0; i < kAgents; ++i) {
      Vector3 p = agents[i]->transform().position();
      // Goals lie at y = 0, so the agent's height is dropped and only ground distance counts.
      // Within 2 m the agent gets a new goal, which keeps the crowd walking however long the loop
      // runs.
      if (Vector3::distance({p.x, 0, p.z}, plan.goals[i]) < 2) {
        plan.goals[i] = randomCrossing(plan.rng);
        agents[i]->setDestination(plan.goals[i]);
      }
    }
    if (state.range(0))
      nav.crowd().update(kDt);
    else
      world.runFrame(kDt);
  }
}
BENCHMARK(AgentsOurs)
    ->ArgName("crowdOnly")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(11)
    ->UseRealTime();

void AgentsBareCrowd(benchmark::State& state) {
  Debug::setEcho(false, true);
  World world;
  navtest::buildCity(world, kCity);
  auto& nav = world.service<NavigationWorld>();
  nav.setCacheDir({});
  nav.bake();
  navdetail::CrowdPtr crowd(dtAllocCrowd());
  // Room for 100 agents with a radius of at most 2. The crowd uses the mesh held by nav, and since
  // it is declared after world it is destroyed first.
  crowd->init(kAgents, 2, nav.detourMesh());
  AgentCrowd::configureAvoidance(*crowd);
  const dtQueryFilter* filter = crowd->getFilter(0);
  const dtNavMeshQuery* query = crowd->getNavMeshQuery();
  // Half extents of the search box: 5 m to each side and 50 m up and down, so a goal at y = 0
  // still finds ground at another height.
  const float extents[3] = {5, 50, 5};
  NavMeshAgent proto;  // only its tuning defaults are read
  dtCrowdAgentParams params;
  AgentCrowd::fillParams(proto, proto.speed, 2, params);
  params.userData = nullptr;
  Plan plan;
  // Snaps the goal to the nearest polygon and sends agent i there. If none is in reach, ref stays
  // 0 and Detour refuses the request. Passing the address of x relies on x, y and z lying next to
  // each other in Vector3.
  auto request = [&](int i) {
    dtPolyRef ref = 0;
    float p[3];
    query->findNearestPoly(&plan.goals[i].x, extents, filter, &ref, p);
    crowd->requestMoveTarget(i, ref, p);
  };
  for (int i = 0; i < kAgents; ++i) {
    // Detour hands out the first free slot, so in an empty crowd agent i gets index i, which
    // request and the loop below count on.
    crowd->addAgent(&plan.starts[i].x, &params);
    request(i);
  }
  for (int f = 0; f < 60; ++f) crowd->update(kDt, nullptr);
  for (auto _ : state) {
    for (int i = 0; i < kAgents; ++i) {
      const float* p = crowd->getAgent(i)->npos;
      if (Vector3::distance({p[0], 0, p[2]}, plan.goals[i]) < 2) {
        plan.goals[i] = randomCrossing(plan.rng);
        request(i);
      }
    }
    crowd->update(kDt, nullptr);
  }
}
BENCHMARK(AgentsBareCrowd)->Unit(benchmark::kMicrosecond)->Repetitions(11)->UseRealTime();

}  // namespace
