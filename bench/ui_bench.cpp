// The user interface's cost per frame on the level scene: the hero's HUD as the game shows it
// (coins, timer, health, stick and action buttons, with the pause and result panels waiting
// inactive). A frame builds the canvases' triangles and a press is tested against them;
// `draws` is how many draw calls those triangles take.
#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/UiAtlas.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiHitTest.h"

namespace {

using namespace engine;

constexpr int kLevelScene = 5;

struct LevelHud {
  World world;
  LevelHud() {
    Screen::setSize(1280, 720);
    world.service<SceneManager>().loadSceneNow(kLevelScene);
    for (int i = 0; i < 10; ++i) world.runFrame(1.0f / 60.0f);
  }
};

// Drawing and a press, as one windowed frame does them.
void BM_LevelHudFrame(benchmark::State& state) {
  LevelHud level;
  UiAtlas atlas;
  atlas.build();
  SpriteSheet sheet;
  sheet.load(assetsRoot() / "sprites");  // the icons, as the window loads them
  UiDrawList list(atlas, &sheet);
  for (auto _ : state) {
    list.build(level.world, Gui::commands());
    benchmark::DoNotOptimize(UiHitTest::pick(level.world, {1100, 600}));
  }
  state.counters["quads"] = static_cast<double>(list.quadCount());
  state.counters["draws"] = static_cast<double>(list.batches().size());
  state.counters["objects"] = static_cast<double>(level.world.objectCount());
}
BENCHMARK(BM_LevelHudFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelHudPick(benchmark::State& state) {
  LevelHud level;
  for (auto _ : state) benchmark::DoNotOptimize(UiHitTest::pick(level.world, {1100, 600}));
}
BENCHMARK(BM_LevelHudPick)->Unit(benchmark::kMicrosecond);

void BM_LevelCanvases(benchmark::State& state) {
  LevelHud level;
  for (auto _ : state) benchmark::DoNotOptimize(UiHitTest::canvases(level.world).size());
  state.counters["canvases"] = static_cast<double>(UiHitTest::canvases(level.world).size());
}
BENCHMARK(BM_LevelCanvases)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Debug::setEcho(false, true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
