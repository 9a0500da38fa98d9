/*
 * Runs background scene loads against a world whose frames the tests step by hand. The loading
 * thread reads and checks the file, then posts its result to the process-wide MainThreadQueue; a
 * later frame on the main thread takes it from there and switches scenes. The tests therefore have
 * to run frames before they can expect an operation to finish. Progress, errors and the outcome
 * are read through the AsyncOperation handle, and the shared trace records what the components saw
 * and on which thread.
 */
#include <chrono>
#include <condition_variable>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Objects.h"
#include "engine/scene/SceneManager.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;
using scenetest::ScWatcher;
using scenetest::trace;

namespace {

// Lets a test hold the loading thread after each quarter of the file.
struct Gate {
  // Guards both counters, which the test thread and the loading thread read and write.
  std::mutex mutex;
  // Serves both directions: a raised permit wakes the reader, a finished quarter wakes the test.
  // Both sides wait with a predicate, so a wake-up meant for the other side does no harm.
  std::condition_variable changed;
  int allowed = 0;
  int reached = 0;

  // The returned function keeps a pointer to this gate, so the gate has to outlive the load that
  // uses it.
  FileReader reader() {
    return [this](const std::filesystem::path& file, const std::function<void(double)>& onProgress) {
      std::string text = testsupport::readFile(file);
      for (int quarter = 1; quarter <= 4; ++quarter) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return allowed >= quarter; });
        // Progress is reported before reached goes up, so a test that returns from allowAndWait(2)
        // already sees the value for 0.5 of the file.
        onProgress(quarter / 4.0);
        reached = quarter;
        changed.notify_all();
      }
      return std::optional<std::string>(text);
    };
  }
  // Permits are cumulative: allowAndWait(4) on a fresh gate lets the reader run through all four
  // quarters without a stop.
  void allowAndWait(int quarter) {
    std::unique_lock lock(mutex);
    allowed = quarter;
    changed.notify_all();
    changed.wait(lock, [&] { return reached >= quarter; });
  }
};

// Polls for up to about five seconds and returns false if nothing was posted, so a stuck load
// fails the assertion instead of hanging the test.
bool waitForQueue() {
  for (int i = 0; i < 5000 && MainThreadQueue::instance().pending() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return MainThreadQueue::instance().pending() > 0;
}

class AsyncLoadTest : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The watcher in the starting scene looks for Arrival during its Update, which shows from the
    // inside whether the new scene's objects exist yet.
    writeScene("loading.json", R"({"objects": [{"id": 1, "name": "Loader", "components": [
      {"type": "ScWatcher", "fields": {"lookFor": "Arrival"}}]}]})");
    writeScene("level.json", R"({"objects": [{"id": 1, "name": "Arrival", "components": [
      {"type": "ScProbe", "fields": {"label": "arrival"}}]}, {"id": 2, "name": "Crowd", "parent": 1}]})");
    writeScene("broken.json", R"({"objects": [{"id": 1, "components": [{"type": "Nope"}]}]})");
    writeBuildList({{"Loading", "loading.json"}, {"Level", "level.json"}, {"Broken", "broken.json"}});
    ASSERT_TRUE(scenes.loadSceneNow(0).empty());
    // Drops what loading the first scene recorded, so the traces below hold events of the
    // asynchronous load alone.
    trace().clear();
  }
  World world;
  SceneManager& scenes = world.service<SceneManager>();
};

TEST_F(AsyncLoadTest, ProgressFollowsTheFileAndReachesOneAtTheSwitch) {
  Gate gate;
  scenes.setFileReader(gate.reader());
  AsyncOperation op = scenes.loadSceneAsync("Level");
  EXPECT_FLOAT_EQ(op.progress(), 0.0f);
  EXPECT_FALSE(op.isDone());
  std::vector<float> seen;
  // Stops at the third quarter because the reader is then held at the gate and progress stands
  // still: 3/4 of the file times one half gives 0.375. After the fourth the thread runs on to 0.9,
  // and a sample would depend on timing.
  for (int quarter = 1; quarter <= 3; ++quarter) {
    gate.allowAndWait(quarter);
    seen.push_back(op.progress());
  }
  EXPECT_EQ(seen, (std::vector<float>{0.125f, 0.25f, 0.375f})) << "reading is the first half";
  gate.allowAndWait(4);
  ASSERT_TRUE(waitForQueue());
  EXPECT_FLOAT_EQ(op.progress(), 0.9f) << "read, parsed and checked; the switch is still to come";
  EXPECT_FALSE(op.isDone());
  EXPECT_EQ(GameObject::find("Arrival"), nullptr) << "nothing is created off the main thread";

  // The result is known to be queued by now, so this one frame both receives it and switches at
  // its end.
  world.runFrame(0.02f);
  EXPECT_TRUE(op.isDone());
  EXPECT_FALSE(op.failed());
  EXPECT_EQ(op.progress(), 1.0f);
  EXPECT_NE(GameObject::find("Arrival"), nullptr);
  EXPECT_EQ(GameObject::find("Loader"), nullptr);
  EXPECT_EQ(scenes.activeSceneName(), "Level");
  // The frame that switched still ran its Update on the old scene.
  EXPECT_EQ(trace().events, (std::vector<std::string>{"update sees Arrival: no", "arrival.Awake", "arrival.OnEnable"}));
}

TEST_F(AsyncLoadTest, ObjectsAreMadeAndWokenOnTheMainThreadOnly) {
  AsyncOperation op = scenes.loadSceneAsync(1);
  std::vector<float> progress;
  // Bounded to 1000 frames so a load that does not finish fails below. The short sleep gives the
  // loading thread time to work between frames.
  for (int frame = 0; frame < 1000 && !op.isDone(); ++frame) {
    // Sampled before the frame runs, so the last sample comes from before the switch and has to be
    // below 1.
    progress.push_back(op.progress());
    world.runFrame(0.02f);
    if (!op.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(op.isDone());
  EXPECT_EQ(op.progress(), 1.0f);
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LT(progress.back(), 1.0f);
  auto main = std::this_thread::get_id();
  // level.json holds a single ScProbe, hence one construction and one Awake.
  ASSERT_EQ(trace().constructedOn.size(), 1u);
  ASSERT_EQ(trace().awokenOn.size(), 1u);
  EXPECT_EQ(trace().constructedOn[0], main);
  EXPECT_EQ(trace().awokenOn[0], main);
}

// A failure also travels through the queue, so the operation ends in the frame that receives it.
// Progress stays below 1, which means a caller waiting for 1 would miss it and has to ask isDone()
// and failed().
TEST_F(AsyncLoadTest, ABrokenSceneFailsAndTheCurrentOneStays) {
  LogCapture log;
  AsyncOperation op = scenes.loadSceneAsync("Broken");
  ASSERT_TRUE(waitForQueue());
  world.runFrame(0.02f);
  EXPECT_TRUE(op.isDone());
  EXPECT_TRUE(op.failed());
  EXPECT_LT(op.progress(), 1.0f);
  const std::string line = "assets/scenes/broken.json: /objects/0/components/0/type: unknown component type 'Nope'";
  EXPECT_EQ(scenetest::texts(op.errors()), std::vector<std::string>{line});
  EXPECT_TRUE(log.has("Scene: " + line));
  EXPECT_NE(GameObject::find("Loader"), nullptr);
  EXPECT_EQ(scenes.activeSceneName(), "Loading");
  EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(AsyncLoadTest, SurvivorsOutliveAnAsynchronousSwitch) {
  GameObject& keeper = world.createObject("Keeper");
  dontDestroyOnLoad(keeper);
  AsyncOperation op = scenes.loadSceneAsync(1);
  for (int frame = 0; frame < 1000 && !op.isDone(); ++frame) {
    world.runFrame(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(op.isDone());
  EXPECT_NE(GameObject::find("Keeper"), nullptr);
  EXPECT_NE(GameObject::find("Arrival/Crowd"), nullptr);
}

// The gate and the operation are declared outside the inner scope so that both outlive the world:
// the loading thread may still use the gate, and the handle is queried after its manager is gone.
TEST_F(AsyncLoadTest, ClosingTheWorldMidLoadEndsTheOperation) {
  Gate gate;
  AsyncOperation op;
  {
    World other;
    auto& manager = other.service<SceneManager>();
    manager.setFileReader(gate.reader());
    op = manager.loadSceneAsync(1);
    std::thread release([&] { gate.allowAndWait(4); });
    // Joining here means the whole file has been read when the world closes, but no frame has run,
    // so the switch cannot have happened.
    release.join();
  }
  EXPECT_TRUE(op.isDone());
  EXPECT_TRUE(op.failed());
  // What the loading thread posted goes nowhere now.
  MainThreadQueue::instance().drain();
  EXPECT_EQ(GameObject::find("Arrival"), nullptr);
}

}  // namespace
