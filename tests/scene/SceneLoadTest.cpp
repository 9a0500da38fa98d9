/*
 * Writes small scene files and a build list to disk, loads them through SceneManager and inspects
 * the world that results. loadScene checks its request at once and returns errors, but the switch
 * waits for the end of the frame; loadSceneNow switches before it returns, which most tests use
 * for setup. A switch replaces the old scene's objects except those marked with dontDestroyOnLoad.
 * A request that cannot be met leaves the current scene in place.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;
using scenetest::ScOther;
using scenetest::ScProbe;
using scenetest::trace;

namespace {

// Fields in an order unlike the declaration, references to objects further down the file.
const char* kTown = R"({"objects": [
  {"id": 10, "name": "Hero", "tag": "Player", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0],
   "scale": [2, 2, 2], "components": [
    {"type": "ScProbe", "fields": {"buddy": 30, "target": 20, "label": "hero", "count": 4, "speed": 2.5,
      "flag": true, "offset": [0, 1, 0], "tint": "#ff000080", "levels": [3, 1, 2], "targets": [20, null, 30],
      "spawn": null}}]},
  {"id": 20, "name": "Hand", "parent": 10, "position": [0, 1, 0]},
  {"id": 30, "name": "Pal", "components": [{"type": "ScProbe", "enabled": false, "fields": {"label": "pal"}}]},
  {"id": 40, "name": "Hidden", "active": false, "tag": "Target", "components": [
    {"type": "ScProbe", "fields": {"label": "hidden"}}]}
]})";

// One tagged object, enough to tell this scene from Town by name and by object count.
const char* kOther = R"({"objects": [{"id": 1, "name": "Other Thing", "tag": "Target"}]})";

class SceneLoadTest : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    writeScene("town.json", kTown);
    writeScene("other.json", kOther);
    // The order matters to the tests: Town is build index 0 and Other is index 1.
    writeBuildList({{"Town", "town.json"}, {"Other", "other.json"}});
  }
  World world;
  SceneManager& scenes = world.service<SceneManager>();
};

TEST_F(SceneLoadTest, LoadByIndexSwitchesAtTheEndOfTheFrame) {
  EXPECT_TRUE(scenes.loadScene(0).empty());
  EXPECT_EQ(world.objectCount(), 0u) << "nothing is created before the end of the frame";
  // -1 stands for no scene loaded yet, which keeps it apart from the valid index 0.
  EXPECT_EQ(scenes.activeSceneIndex(), -1);
  world.runFrame(0.02f);
  // Hidden is included: an inactive object is created and counted like the others.
  EXPECT_EQ(world.objectCount(), 4u);
  EXPECT_EQ(scenes.activeSceneIndex(), 0);
  EXPECT_EQ(scenes.activeSceneName(), "Town");
  EXPECT_EQ(scenes.sceneCount(), 2);
}

TEST_F(SceneLoadTest, EveryFieldKindHeaderAndReferenceIsSet) {
  ASSERT_TRUE(scenes.loadSceneNow(0).empty());
  GameObject* hero = GameObject::find("Hero");
  GameObject* hand = GameObject::find("Hero/Hand");
  GameObject* pal = GameObject::find("Pal");
  ASSERT_TRUE(hero && hand && pal);
  EXPECT_EQ(hero->tag(), "Player");
  EXPECT_EQ(hero->layer(), 9);
  EXPECT_EQ(hero->transform().localPosition(), (Vector3{1, 2, 3}));
  EXPECT_NEAR(hero->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(hero->transform().localScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(hand->transform().parent(), &hero->transform());
  // The hand's local height 1 is doubled by the hero's scale and added to the hero's height: 2 + 1
  // * 2 = 4. The hero's turn is about the vertical axis and leaves it alone.
  EXPECT_NEAR(hand->transform().position().y, 4, 1e-4) << "file positions are local to the parent";

  auto* p = hero->getComponent<ScProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->label, "hero");
  EXPECT_EQ(p->count, 4);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->offset, (Vector3{0, 1, 0}));
  // The last two hex digits of #ff000080 are the alpha: 0x80 is 128, out of 255.
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(p->levels, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(p->target.get(), hand);
  EXPECT_EQ(p->buddy.get(), pal->getComponent<ScProbe>());
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[0].get(), hand);
  // A null in a reference list keeps its slot, so the entries after it do not move up.
  EXPECT_EQ(p->targets[1].get(), nullptr);
  EXPECT_EQ(p->targets[2].get(), pal);
  EXPECT_TRUE(p->spawn.empty());
  EXPECT_FALSE(pal->getComponent<ScProbe>()->enabled());
}

TEST_F(SceneLoadTest, ObjectsWakeAfterEveryFieldIsSetAndInactiveOnesWait) {
  ASSERT_TRUE(scenes.loadSceneNow(0).empty());
  // Awake sees its label, so fields came first; the disabled one wakes but is not enabled.
  EXPECT_EQ(trace().events, (std::vector<std::string>{"hero.Awake", "hero.OnEnable", "pal.Awake"}));
  EXPECT_EQ(world.findWithTag("Target"), nullptr) << "inactive objects are not found by tag";
  GameObject* hidden = nullptr;
  // Walks the world's full object list because Hidden is inactive and the lookup by tag skips it.
  for (auto& go : world.objects())
    if (go->name() == "Hidden") hidden = go.get();
  ASSERT_NE(hidden, nullptr);
  hidden->setActive(true);
  // Activation takes effect inside setActive, so the event is there without running a frame.
  EXPECT_EQ(trace().events.back(), "hidden.OnEnable");
  EXPECT_EQ(world.findWithTag("Target"), hidden);
}

TEST_F(SceneLoadTest, LoadByNameReplacesTheSceneAndKeepsSurvivors) {
  ASSERT_TRUE(scenes.loadSceneNow("Town").empty());
  GameObject& keeper = world.createObject("Keeper");
  dontDestroyOnLoad(keeper);
  // A Ref can be tested after its object is destroyed, where a raw pointer would dangle.
  Ref<GameObject> hero = GameObject::find("Hero")->ref();
  EXPECT_TRUE(scenes.loadScene("Other").empty());
  world.runFrame(0.02f);
  EXPECT_FALSE(hero) << "the old scene's objects are gone";
  EXPECT_NE(GameObject::find("Keeper"), nullptr);
  EXPECT_NE(GameObject::find("Other Thing"), nullptr);
  // Keeper, which survived, and the one object of the new scene.
  EXPECT_EQ(world.objectCount(), 2u);
  EXPECT_EQ(scenes.activeSceneIndex(), 1);
  EXPECT_EQ(scenes.activeSceneName(), "Other");
}

TEST_F(SceneLoadTest, UnknownIndexOrNameLogsAndChangesNothing) {
  // Starts from index 1, so a bad request that fell back to the first scene would show up as a
  // change.
  ASSERT_TRUE(scenes.loadSceneNow(1).empty());
  struct Case {
    // Wrapping the calls lets one table cover index, name and asynchronous loads, and delays each
    // call until its log capture exists.
    std::function<SceneErrors()> load;
    std::string line;
  };
  const Case cases[] = {
      {[&] { return scenes.loadScene(7); }, "assets/scenes/build.json: no scene at build index 7 (the build list holds 2)"},
      {[&] { return scenes.loadScene(-1); }, "assets/scenes/build.json: no scene at build index -1 (the build list holds 2)"},
      {[&] { return scenes.loadScene("Nowhere"); }, "assets/scenes/build.json: no scene named 'Nowhere' in the build list"},
      {[&] { return scenes.loadSceneAsync(9).errors(); }, "assets/scenes/build.json: no scene at build index 9 (the build list holds 2)"},
  };
  for (auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(scenetest::texts(c.load()), std::vector<std::string>{c.line});
    EXPECT_TRUE(log.has("Scene: " + c.line)) << c.line;
    // A switch would happen at the end of a frame, so one has to run before it is certain that
    // nothing was scheduled.
    world.runFrame(0.02f);
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
    EXPECT_NE(GameObject::find("Other Thing"), nullptr);
  }
}

// The request fails before any loading starts, so the handle comes back finished without a frame.
// Done does not mean loaded: callers have to check failed() as well.
TEST_F(SceneLoadTest, UnknownAsyncLoadIsDoneAndFailed) {
  LogCapture log;
  AsyncOperation op = scenes.loadSceneAsync("Nowhere");
  EXPECT_TRUE(op.isDone());
  EXPECT_TRUE(op.failed());
  EXPECT_LT(op.progress(), 1.0f);
}

// The free functions take no world or manager; they have to reach the same manager the fixture
// holds.
TEST_F(SceneLoadTest, HelpersWorkOnTheCurrentWorld) {
  EXPECT_TRUE(loadScene("Other").empty());
  world.runFrame(0.02f);
  EXPECT_EQ(activeSceneIndex(), 1);
  EXPECT_EQ(activeSceneName(), "Other");
  EXPECT_EQ(sceneCount(), 2);
  EXPECT_EQ(&scenes, SceneManager::current());
}

// Both requests are accepted, and the later one replaces the earlier. The object count of 1 shows
// that nothing of Town was left in the world.
TEST_F(SceneLoadTest, TwoLoadsInOneFrameEndOnTheLastOne) {
  EXPECT_TRUE(scenes.loadScene(0).empty());
  EXPECT_TRUE(scenes.loadScene(1).empty());
  world.runFrame(0.02f);
  EXPECT_EQ(scenes.activeSceneName(), "Other");
  EXPECT_EQ(GameObject::find("Hero"), nullptr);
  EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(SceneLoadTest, ButtonBindingCallsTheMethodWithItsArgument) {
  // The three bindings cover a number argument, a text argument and none at all. The button comes
  // before its target in the file, so the target is a forward reference.
  writeScene("menu.json", R"({"objects": [
    {"id": 1, "name": "Play", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": 2, "component": "ScProbe", "method": "Add", "arg": 5},
      {"target": 2, "component": "ScProbe", "method": "Say", "arg": "clicked"},
      {"target": 2, "component": "ScProbe", "method": "Ping"}]}}]},
    {"id": 2, "name": "Menu", "components": [{"type": "ScProbe", "fields": {"count": 1}}]}]})");
  writeBuildList({{"Menu", "menu.json"}});
  ASSERT_TRUE(scenes.loadSceneNow(0).empty());
  auto* button = GameObject::find("Play")->getComponent<Button>();
  auto* probe = GameObject::find("Menu")->getComponent<ScProbe>();
  ASSERT_TRUE(button && probe);
  ASSERT_EQ(button->onClick.calls.size(), 3u);
  button->onClick.invoke();
  // The count starts at 1 from the file, Add brings it to 6, and the remaining calls take it to 7.
  EXPECT_EQ(probe->count, 7);
  EXPECT_EQ(probe->label, "clicked");
}

TEST_F(SceneLoadTest, ChangedAssetsRootReadsItsOwnBuildList) {
  // Makes the manager read the first build list before the root changes, so a list kept from the
  // old root would still answer 2 below.
  EXPECT_EQ(scenes.sceneCount(), 2);
  testsupport::TempDir other;
  testsupport::writeFile(other / "scenes/build.json", R"({"scenes": [{"index": 0, "name": "Solo", "file": "solo.json"}]})");
  testsupport::writeFile(other / "scenes/solo.json", R"({"objects": []})");
  setAssetsRoot(other.path());
  EXPECT_EQ(scenes.sceneCount(), 1);
  EXPECT_TRUE(scenes.loadSceneNow("Solo").empty());
  EXPECT_EQ(scenes.activeSceneName(), "Solo");
}

}  // namespace
