// A scene bigger than one frame's building budget is built over several frames, out of sight,
// and then switched in at once: the old scene plays on meanwhile, and the new one wakes in the
// order, and with the references and parents, of a build in one go.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;
using scenetest::ScProbe;
using scenetest::trace;

namespace {

// Six objects: references and a parent point forward, across the slices of a budget of 2.
constexpr const char* kBig = R"({"objects": [
  {"id": 1, "name": "Head", "components": [{"type": "ScProbe", "fields": {"label": "head", "target": 6}}]},
  {"id": 2, "name": "Middle", "parent": 1},
  {"id": 3, "name": "Probe B", "components": [{"type": "ScProbe", "fields": {"label": "b", "buddy": 6}}]},
  {"id": 4, "name": "Quiet"},
  {"id": 5, "name": "Extra", "active": false},
  {"id": 6, "name": "Tail", "parent": 3, "components": [{"type": "ScProbe", "fields": {"label": "tail"}}]}]})";

// Offers three scenes: a small one whose watcher reports each Update, the big one, and a copy of
// the big one that fails while it is being built.
class SpreadLoadTest : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    writeScene("loading.json", R"({"objects": [{"id": 1, "name": "Loader", "components": [
      {"type": "ScWatcher", "fields": {"lookFor": "Head"}}]}]})");
    writeScene("big.json", kBig);
    std::string broken = kBig;
    // The 10 is the length of the text "buddy": 6 with its quotes. Object 4 exists but has no
    // components, so the reference isn't dangling and the fault shows only when the field is set.
    broken.replace(broken.find("\"buddy\": 6"), 10, "\"buddy\": 4");  // a component the object lacks
    writeScene("broken.json", broken);
    writeBuildList({{"Loading", "loading.json"}, {"Big", "big.json"}, {"Broken", "broken.json"}});
  }
};

/// What waking the big scene says when it is built in one go.
std::vector<std::string> wokenAtOnce() {
  // Uses a world of its own, gone on return; the trace is cleared first so that the result holds
  // this load's events alone.
  World world;
  trace().clear();
  EXPECT_TRUE(world.service<SceneManager>().loadSceneNow("Big").empty());
  return trace().events;
}

TEST_F(SpreadLoadTest, BuildsOverFramesOutOfSightAndSwitchesAtOnceInTheUsualOrder) {
  const std::vector<std::string> atOnce = wokenAtOnce();
  World world;
  auto& scenes = world.service<SceneManager>();
  scenes.setBuildBudget(2);
  ASSERT_TRUE(scenes.loadSceneNow("Loading").empty());
  AsyncOperation op = scenes.loadSceneAsync("Big");
  // With the threads finished before the first frame, the number of frames depends on building and
  // not on how fast files are read.
  scenes.waitForLoadingThreads();
  trace().clear();
  int frames = 0;
  // The limit of 50 turns a load that never ends into a failed ASSERT below instead of a hanging
  // test.
  for (; frames < 50 && !op.isDone(); ++frames) {
    world.runFrame(0.02f);
    // In the frame that finishes, the switch has already happened and the checks below no longer
    // hold. Leaving here also skips the ++frames, so frames is one less than the number of frames
    // run.
    if (op.isDone()) break;
    EXPECT_EQ(world.find("Head"), nullptr) << "frame " << frames;
    EXPECT_TRUE(world.findObjectsOfType<ScProbe>().empty()) << "frame " << frames;
    EXPECT_NE(world.find("Loader"), nullptr) << "frame " << frames;
    EXPECT_EQ(scenes.activeSceneName(), "Loading");
    EXPECT_LT(op.progress(), 1.0f);
  }
  ASSERT_TRUE(op.isDone());
  EXPECT_FALSE(op.failed());
  EXPECT_GE(frames, 4) << "six objects, two a frame, then the switch";
  // The watcher updates once in every frame run, the last one included, hence frames + 1: with
  // frames at 4, five lines come before the wake events.
  std::vector<std::string> expected(static_cast<size_t>(frames + 1), "update sees Head: no");
  expected.insert(expected.end(), atOnce.begin(), atOnce.end());
  EXPECT_EQ(trace().events, expected) << "the old scene played every frame; the new woke at the switch";

  EXPECT_EQ(scenes.activeSceneName(), "Big");
  EXPECT_EQ(world.find("Loader"), nullptr);
  GameObject* tail = world.find("Probe B/Tail");
  ASSERT_NE(tail, nullptr);
  // Both references were written as id 6, which is built after their owners: target must lead to
  // the object itself, buddy to the ScProbe on it.
  EXPECT_EQ(world.find("Head")->getComponent<ScProbe>()->target.get(), tail);
  EXPECT_EQ(world.find("Probe B")->getComponent<ScProbe>()->buddy.get(), tail->getComponent<ScProbe>());
  ASSERT_NE(world.find("Head/Middle"), nullptr);
  EXPECT_EQ(world.objectCount(), 6u) << "nothing of the building left over";
}

// The faulty reference sits on the third object. With a budget of 2 the first two are built before
// it is reached, so a failure has something to take back.
TEST_F(SpreadLoadTest, AProblemFoundInALaterSliceChangesNothing) {
  World world;
  auto& scenes = world.service<SceneManager>();
  scenes.setBuildBudget(2);
  ASSERT_TRUE(scenes.loadSceneNow("Loading").empty());
  LogCapture log;
  AsyncOperation op = scenes.loadSceneAsync("Broken");
  scenes.waitForLoadingThreads();
  for (int frame = 0; frame < 50 && !op.isDone(); ++frame) world.runFrame(0.02f);
  ASSERT_TRUE(op.isDone());
  EXPECT_TRUE(op.failed());
  ASSERT_EQ(op.errors().size(), 1u);
  EXPECT_NE(op.errors()[0].message.find("ScProbe"), std::string::npos) << op.errors()[0].message;
  // The path counts from 0, so /objects/2 is the object with id 3.
  EXPECT_TRUE(log.contains("Scene: assets/scenes/broken.json: /objects/2/components/0/fields/buddy"));
  EXPECT_EQ(scenes.activeSceneName(), "Loading");
  EXPECT_NE(world.find("Loader"), nullptr);
  EXPECT_EQ(world.objectCount(), 1u) << "what was built is gone again";
}

TEST_F(SpreadLoadTest, ClosingTheWorldMidBuildEndsTheOperation) {
  // Declared outside the block so that the handle outlives the world and can still be asked how
  // the load ended.
  AsyncOperation op;
  {
    World world;
    auto& scenes = world.service<SceneManager>();
    scenes.setBuildBudget(2);
    ASSERT_TRUE(scenes.loadSceneNow("Loading").empty());
    op = scenes.loadSceneAsync("Big");
    scenes.waitForLoadingThreads();
    // Two frames at two objects each can build no more than four of the six, so the world closes
    // with the load unfinished.
    world.runFrame(0.02f);
    world.runFrame(0.02f);
    ASSERT_FALSE(op.isDone());
  }
  EXPECT_TRUE(op.isDone());
  EXPECT_TRUE(op.failed());
}

}  // namespace
