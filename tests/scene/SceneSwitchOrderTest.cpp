// The last step of a frame: what was marked for destruction goes first, then the scene switch
// (the old scene's objects leave, the new one's wake).
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;
using scenetest::trace;

namespace {

// Records its own destruction under its label, so the order of the trace is the order in which the
// objects went.
class Farewell : public Behaviour {
 public:
  std::string label;
  void OnDestroy() override { trace().events.push_back(label + ".OnDestroy"); }
};

class SceneSwitchOrderTest : public scenetest::SceneTest {};

TEST_F(SceneSwitchOrderTest, MarkedObjectsGoBeforeTheOldSceneAndTheNewSceneWakesLast) {
  writeScene("first.json", R"({"objects": []})");
  writeScene(
      "second.json",
      R"({"objects": [{"id": 1, "name": "New", "components": [{"type": "ScProbe", "fields": {"label": "new"}}]}]})");
  writeBuildList({{"First", "first.json"}, {"Second", "second.json"}});
  World world;
  auto& scenes = world.service<SceneManager>();
  scenes.loadScene(0);
  world.runFrame(0.02f);
  auto& survivor = world.createObject("survivor");
  // Takes the survivor out of the old scene's fate, so that its OnDestroy can only come from the
  // destroy call below.
  world.dontDestroyOnLoad(survivor);
  survivor.addComponent<Farewell>().label = "marked";
  world.createObject("local").addComponent<Farewell>().label = "unloaded";
  trace().clear();

  // Neither call acts at once: the trace stays empty until runFrame, which carries out both.
  world.destroy(survivor);
  scenes.loadScene(1);
  EXPECT_TRUE(trace().events.empty()) << "both wait for the end of the frame";
  world.runFrame(0.02f);
  // "marked" comes first because of the destroy call, "unloaded" falls with the old scene, and
  // only then does the new probe wake and become enabled.
  EXPECT_EQ(trace().events,
            (std::vector<std::string>{"marked.OnDestroy", "unloaded.OnDestroy", "new.Awake", "new.OnEnable"}));
  EXPECT_EQ(scenes.activeSceneName(), "Second");
}

}  // namespace
