// A value that takes time to make (a synthesised clip) is made on the loading thread, once,
// so the frame that switches scenes only sets it; prefabs' values included.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

namespace {

// Guards the list below, which slowClip fills from whichever thread asks for a clip.
std::mutex g_mutex;
std::vector<std::thread::id> g_synthesisedOn;

// Adds one entry per call, so the list's size counts syntheses and its entries tell where they
// ran.
std::vector<float> slowClip(int) {
  std::lock_guard lock(g_mutex);
  g_synthesisedOn.push_back(std::this_thread::get_id());
  return std::vector<float>(64, 0.25f);
}
// Scene and prefab files refer to a recipe by this name in their clip field. Both recipes share
// slowClip, so one list counts them together.
const AudioClipRecipe kSlowClip("scene-test warm-up clip", slowClip);
const AudioClipRecipe kPrefabClip("scene-test warm-up prefab clip", slowClip);

class LoadingThreadWarmUpTest : public scenetest::SceneTest {};

// The second scene has three audio sources but two distinct clips, since both speakers come from
// one prefab; two syntheses are expected, not three.
TEST_F(LoadingThreadWarmUpTest, ClipsAreSynthesisedOnTheLoadingThreadNotInTheSwitch) {
  writePrefab("Speaker.json", R"({"objects": [{"id": 1, "name": "Speaker", "components": [
      {"type": "AudioSource", "fields": {"clip": "scene-test warm-up prefab clip"}}]}]})");
  writeScene("first.json", R"({"objects": []})");
  writeScene("second.json", R"({"objects": [
      {"id": 1, "name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "scene-test warm-up clip"}}]},
      {"id": 2, "name": "Speaker A", "prefab": "Speaker.json"},
      {"id": 3, "name": "Speaker B", "prefab": "Speaker.json"}]})");
  writeBuildList({{"First", "first.json"}, {"Second", "second.json"}});
  World world;
  auto& scenes = world.service<SceneManager>();
  ASSERT_TRUE(scenes.loadSceneNow(0).empty());
  AsyncOperation op = scenes.loadSceneAsync(1);
  // No frame has run since the load was requested, so whatever is in the list after this wait was
  // made before the switch.
  scenes.waitForLoadingThreads();
  {
    // The lock is confined to this block because slowClip takes the same mutex: if a frame below
    // did synthesise a clip on this thread while the lock was held, the test would deadlock
    // instead of failing.
    std::lock_guard lock(g_mutex);
    ASSERT_EQ(g_synthesisedOn.size(), 2u) << "each clip once, before the switch";
    for (auto id : g_synthesisedOn) EXPECT_NE(id, std::this_thread::get_id());
  }
  world.runFrame(0.02f);  // the result reaches the main thread
  world.runFrame(0.02f);  // and the scene switches at the end of this one
  ASSERT_TRUE(op.isDone());
  GameObject* music = world.find("Music");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(music->getComponent<AudioSource>()->clip, nullptr);
  EXPECT_EQ(music->getComponent<AudioSource>()->clip->name(), "scene-test warm-up clip");
  EXPECT_EQ(world.find("Speaker B")->getComponent<AudioSource>()->clip->name(), "scene-test warm-up prefab clip");
  std::lock_guard lock(g_mutex);
  EXPECT_EQ(g_synthesisedOn.size(), 2u) << "the switch made nothing again";
}

}  // namespace
