// The shipped level played as in bench/level_frames_bench.cpp (level-fight input), then the main
// camera swung round the hero on its own for half a minute (turning, tilting, closing in and
// backing off), with every on-screen indicator's visibility callbacks written down: the frame,
// the object and the news. Every frame, every renderer's answer is also held to the plain test
// of its sphere against every enabled camera.
// The list in golden/ was taken from the plain every-renderer-against-every-camera pass, so a
// culling structure must send the same callbacks on the same frames to the same objects. Set
// SC_WRITE_VISIBILITY_GOLDEN=1 to write the list afresh (only from code known to be right). A
// change to how the level plays (the fight, the enemies, the input) changes the list too: write it
// again then; the every-frame hold to the plain test is what keeps a rewritten list honest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Renderer.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/player/ScreenIndicator.h"
#include "game/session/Session.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

constexpr int kLevelScene = 5;
constexpr int kFrames = 3600;
constexpr int kSweepFrames = 1800;
constexpr float kFrame = 1.0f / 60;

/// Writes down what its object's renderer tells the behaviours, in the order it tells them.
class CallbackLog : public Behaviour {
 public:
  std::vector<std::string>* out = nullptr;
  std::string name;
  void OnBecameVisible() override { note("visible"); }
  void OnBecameInvisible() override { note("invisible"); }

 private:
  void note(const char* what) {
    out->push_back(std::to_string(gameObject().world().clock().frameCount) + " " + name + " " + what);
  }
};

std::string pathOf(const GameObject& go) {
  std::string path = go.name();
  for (Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

std::vector<std::string> playLevel(int levelIndex) {
  const std::filesystem::path source = testsupport::sourceDir();
  Runtime runtime;  // the launch: the assets' folder and the animators' library are its own
  setAssetsRoot(source / "assets");
  AnimatorControllerLibrary::instance().setDirectory(assetsRoot() / "animators");
  MemorySettingsStore store;
  store.setInt("PTC", 1);
  store.setInt("Mode", 2);
  setSettings(&store);
  session().LevelNum = levelIndex;
  LogCapture quiet;
  World world;
  testsupport::TempDir cache;
  world.service<NavigationWorld>().setCacheDir(cache.path());
  std::vector<std::string> log;
  EXPECT_TRUE(world.service<SceneManager>().loadSceneNow(kLevelScene).empty());
  EXPECT_TRUE(world.service<InputSystem>().loadScript(source / "assets" / "input" / "level-fight.txt"));
  std::map<std::string, int> seenPaths;
  std::vector<GameObject*> indicated;
  for (auto& go : world.objects())
    if (go->getComponent<ScreenIndicator>()) indicated.push_back(go.get());
  EXPECT_GT(indicated.size(), 100u) << "the level's indicators were not found";
  for (GameObject* go : indicated) {
    std::string path = pathOf(*go);
    auto& logger = go->addComponent<CallbackLog>();
    logger.out = &log;
    logger.name = path + "#" + std::to_string(seenPaths[path]++);
  }
  RenderScene& scene = world.service<RenderScene>();
  size_t mismatches = 0;
  std::set<Renderer*> before;
  auto frame = [&] {
    world.runFrame(kFrame);
    // As the executable's headless runs do: work on other threads lands in the next frame.
    world.service<SceneManager>().waitForLoadingThreads();
    std::vector<CameraView> views;
    for (Camera* c : scene.camerasByDepth()) views.push_back(c->view());
    // A renderer that joined during the frame (a callback shows an arrow) is first tested on
    // the next frame's pass.
    std::set<Renderer*> now(scene.renderers().begin(), scene.renderers().end());
    for (Renderer* r : scene.renderers()) {
      if (!before.count(r)) continue;
      Vector3 centre;
      float radius = 0;
      r->worldBounds(centre, radius);
      bool seen = false;
      for (const CameraView& v : views)
        seen = seen || (v.drawsLayer(r->gameObject().layer()) && v.seesSphere(centre, radius));
      if (seen != r->isVisible() && mismatches++ < 5)
        ADD_FAILURE() << "frame " << world.clock().frameCount << ": " << pathOf(r->gameObject()) << " seen " << seen;
    }
    before = std::move(now);
  };
  for (int i = 0; i <= kFrames; ++i) frame();
  Camera* camera = Camera::main();
  EXPECT_NE(camera, nullptr);
  if (camera) {
    for (Transform* t = &camera->transform(); t; t = t->parent())
      for (Behaviour* b : t->gameObject().getComponents<Behaviour>()) b->setEnabled(false);
    const Vector3 around = camera->transform().position();
    for (int i = 0; i < kSweepFrames; ++i) {
      const float turn = static_cast<float>(i) * 0.9f;
      const float reach = 4 + 30 * (0.5f + 0.5f * std::sin(static_cast<float>(i) * 0.01f));
      camera->transform().setPosition(around + Vector3{0, 2 + reach * 0.3f, 0});
      camera->transform().setEulerAngles({10 + 25 * std::sin(static_cast<float>(i) * 0.013f), turn, 0});
      camera->transform().translate({0, 0, -reach});
      frame();
    }
  }
  EXPECT_EQ(scene.settledCount() > 0, true) << "the city never settled into the tree";
  setSettings(nullptr);
  return log;
}

std::filesystem::path goldenPath(int levelIndex) {
  return testsupport::sourceDir() / "tests" / "render" / "golden" /
         ("level" + std::to_string(levelIndex + 1) + "-indicator-visibility.txt");
}

class LevelVisibility : public testing::TestWithParam<int> {};

TEST_P(LevelVisibility, IndicatorsHearTheRecordedCallbacks) {
  const int level = GetParam();
  std::vector<std::string> log = playLevel(level);
  ASSERT_FALSE(log.empty()) << "no indicator ever changed: the run did not play";
  if (std::getenv("SC_WRITE_VISIBILITY_GOLDEN")) {
    std::ofstream f(goldenPath(level));
    for (const std::string& line : log) f << line << "\n";
    GTEST_SKIP() << "wrote " << goldenPath(level);
  }
  std::ifstream f(goldenPath(level));
  ASSERT_TRUE(f) << "missing " << goldenPath(level);
  std::vector<std::string> expected;
  for (std::string line; std::getline(f, line);)
    if (!line.empty()) expected.push_back(line);
  ASSERT_EQ(log.size(), expected.size());
  for (size_t i = 0; i < log.size(); ++i) ASSERT_EQ(log[i], expected[i]) << "callback " << i;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelVisibility, testing::Values(0, 9),
                         [](const testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param + 1); });

}  // namespace
