// Drawing cost of a city level: about 420 shapes, eight stickmen, a tornado of particles, a
// rope, a minimap camera and the hero's canvas. The windowed figures need a display; without
// one the binary runs itself again under xvfb-run with Mesa's software GL, at 1280 x 720.
// The CPU side (draw lists, user interface, visibility) is also measured without GL.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatches.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiHitTest.h"
#include "engine/window/Window.h"
#include "tests/render/CityScene.h"

namespace {

using namespace engine;

struct CityLevel {
  World world;
  Camera* camera = nullptr;
  int shapes = 0;

  /// copies: how many times the city's static shapes the world holds; the copies past the
  /// first stand 2 km away on every side, out of both cameras' sight, so the view is the same.
  explicit CityLevel(int copies = 1) {
    shapes = cityscene::city(world, 20, 20);
    const Vector3 away[] = {{0, 0, 2000}, {0, 0, -2000}, {2000, 0, 0}, {-2000, 0, 0}, {2000, 0, 2000}};
    for (int i = 1; i < copies && i <= 5; ++i) shapes += cityscene::city(world, 20, 20, true, away[i - 1], false);
    camera = &cityscene::mainCamera(world, {-60, 6, -9}, {0, 3, -9});
    cityscene::minimapCamera(world, {0.75f, 0, 0.25f, 0.3f}, {0.1f, 0.1f, 0.1f, 1});
    for (int i = 0; i < 8; ++i)
      cityscene::stickman(world, {-50.0f + static_cast<float>(i) * 6, 0, -9.0f + static_cast<float>(i % 3)},
                          static_cast<float>(i) * 40, {0.1f + 0.1f * static_cast<float>(i % 2), 0.1f, 0.12f, 1});
    auto& tornado = world.createObject("Tornado");
    tornado.transform().setPosition({-20, 0, -9});
    tornado.transform().setEulerAngles({-90, 0, 0});
    auto& ps = tornado.addComponent<ParticleSystem>();
    ps.emissionRate = 120;
    ps.startLifetime = 1.6f;
    ps.startSpeed = 4;
    ps.swirl = 1.5f;
    auto& rope = world.createObject("Rope").addComponent<LineRenderer>();
    rope.setPositions({{-48, 1.4f, -9}, {-30, 14, -4}});
    cityscene::heroCanvas(world);
    // Particles fill up and the shapes settle.
    for (int i = 0; i <= RenderScene::kSettleFrames; ++i) world.runFrame(1.0f / 60.0f);
  }
};

void BM_WindowedCityFrame(benchmark::State& state) {
  if (!Window::displayAvailable()) {
    state.SkipWithError("no display");
    return;
  }
  CityLevel level(static_cast<int>(state.range(0)));
  Window window;
  WindowOptions options;
  options.vsync = false;
  if (!window.open("Stick City bench", 1280, 720, options)) {
    state.SkipWithError("no window");
    return;
  }
  RenderSystem& rs = level.world.service<RenderSystem>();
  if (!rs.attach(window)) {
    state.SkipWithError("no renderer");
    return;
  }
  double submit = 0, drawCalls = 0, instances = 0;
  for (auto _ : state) {
    window.pumpEvents(level.world);
    level.world.runFrame(1.0f / 60.0f);
    window.present();
    glFinish();  // the whole frame, software rasterising included
    submit += rs.stats().cpuMilliseconds;
    drawCalls += rs.stats().drawCalls;
    instances += static_cast<double>(rs.stats().instances);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["submit_ms"] = submit / n;
  state.counters["draw_calls"] = drawCalls / n;
  state.counters["instances"] = instances / n;
  state.counters["shapes"] = level.shapes;
  state.SetLabel(window.rendererName());
  rs.detach();
}
BENCHMARK(BM_WindowedCityFrame)->ArgName("city")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(3);

// Everything the renderer works out on the CPU for a frame, without the GL calls: the
// visibility pass, the settled buildings' batches, both cameras' draw lists (stickmen baked)
// and the user interface. A hardware driver adds little to this; a software one also runs
// the geometry stage on the calling thread.
void BM_FrameCpuWithoutGl(benchmark::State& state) {
  CityLevel level(static_cast<int>(state.range(0)));
  RenderScene& scene = level.world.service<RenderScene>();
  UiAtlas atlas;
  atlas.build();
  UiDrawList ui(atlas);
  DrawList list;
  StaticBatches batches;
  for (int i = 0; i <= StaticBatches::kSettleFrames; ++i) batches.update(scene);
  int64_t frame = 1000;
  size_t instances = 0, figureVertices = 0;
  for (auto _ : state) {
    level.world.clock().frameCount = ++frame;
    scene.updateVisibility();
    batches.update(scene);
    instances = figureVertices = 0;
    for (Camera* cam : scene.camerasByDepth()) {
      DrawListBuilder::build(*cam, scene, list, &batches);
      instances += list.instanceCount();
      figureVertices += list.figures.vertices.size();
    }
    Gui::runPass(level.world);
    ui.build(level.world, Gui::commands());
    benchmark::DoNotOptimize(ui.quadCount());
  }
  state.counters["instanced"] = static_cast<double>(instances);
  state.counters["baked_shapes"] = static_cast<double>(batches.bakedCount());
  state.counters["batches"] = static_cast<double>(batches.batches().size());
  state.counters["figure_vertices"] = static_cast<double>(figureVertices);
}
BENCHMARK(BM_FrameCpuWithoutGl)->ArgName("city")->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_DrawListMainCamera(benchmark::State& state) {
  CityLevel level;
  RenderScene& scene = level.world.service<RenderScene>();
  DrawList list;
  for (auto _ : state) {
    DrawListBuilder::build(*level.camera, scene, list);
    benchmark::DoNotOptimize(list.instanceCount());
  }
  state.counters["instances"] = static_cast<double>(list.instanceCount());
}
BENCHMARK(BM_DrawListMainCamera)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList(benchmark::State& state) {
  CityLevel level;
  UiAtlas atlas;
  atlas.build();
  UiDrawList list(atlas);
  for (auto _ : state) {
    list.build(level.world, {});
    benchmark::DoNotOptimize(list.quadCount());
  }
  state.counters["quads"] = static_cast<double>(list.quadCount());
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

// The visibility pass with the main camera turning a little every frame (as it follows the
// hero), so the pass has work each time; the bare side tests every renderer against every
// camera as a plain loop does.
void visibility(benchmark::State& state, bool bare) {
  CityLevel level(static_cast<int>(state.range(0)));
  RenderScene& scene = level.world.service<RenderScene>();
  std::vector<CameraView> views;
  int64_t frame = 1000;
  size_t seen = 0;
  for (auto _ : state) {
    level.world.clock().frameCount = ++frame;  // a new frame, so the pass runs again
    level.camera->transform().setEulerAngles({5, 90 + 20 * std::sin(static_cast<float>(frame) * 0.02f), 0});
    if (!bare) {
      scene.updateVisibility();
      continue;
    }
    views.clear();
    for (Camera* c : scene.camerasByDepth()) views.push_back(c->view());
    seen = 0;
    for (Renderer* r : scene.renderers()) {
      Vector3 centre;
      float radius = 0;
      r->worldBounds(centre, radius);
      for (const CameraView& v : views)
        if (v.drawsLayer(r->gameObject().layer()) && v.seesSphere(centre, radius)) {
          ++seen;
          break;
        }
    }
    benchmark::DoNotOptimize(seen);
  }
  state.counters["renderers"] = static_cast<double>(scene.renderers().size());
  state.counters["settled"] = static_cast<double>(scene.settledCount());
}
void BM_VisibilityPass(benchmark::State& state) { visibility(state, false); }
void BM_VisibilityPassBare(benchmark::State& state) { visibility(state, true); }
BENCHMARK(BM_VisibilityPass)->ArgName("city")->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VisibilityPassBare)->ArgName("city")->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Debug::setEcho(false, true);
  if (!engine::Window::displayAvailable() && !std::getenv("SC_UNDER_XVFB") &&
      std::system("command -v xvfb-run > /dev/null 2>&1") == 0) {
    std::string cmd = "SC_UNDER_XVFB=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                      std::filesystem::read_symlink("/proc/self/exe").string() + "'";
    for (int i = 1; i < argc; ++i) cmd += std::string(" '") + argv[i] + "'";
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
