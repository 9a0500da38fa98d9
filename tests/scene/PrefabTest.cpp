/*
 * Builds objects from prefab files in three ways: as entries of a scene, by instantiate with a
 * PrefabRef, and by copying a live object or component. The common thread is references: those
 * between objects of one prefab or copied tree have to end at the new instance's own objects,
 * while those to objects outside stay as they are. A build that fails has to return null, log the
 * reason and leave the world's object count unchanged. The ScProbe fields and button-style calls
 * in the Enemy prefab make these links observable.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;
using scenetest::ScOther;
using scenetest::ScProbe;
using scenetest::trace;

namespace {

// A root with a child; the root's probe points at the child and at its own other component.
const char* kEnemy = R"({"objects": [
  {"id": 1, "name": "Enemy", "tag": "Target", "position": [5, 0, 0], "scale": [2, 2, 2], "components": [
    {"type": "ScProbe", "fields": {"label": "enemy", "target": 2, "buddy": 2,
      "onPress": [{"target": 2, "component": "ScProbe", "method": "Add", "arg": 3}]}},
    {"type": "ScOther", "fields": {"value": 7}}]},
  {"id": 2, "name": "Sword", "parent": 1, "position": [0, 1, 0], "components": [
    {"type": "ScProbe", "fields": {"label": "sword"}}]}
]})";

class PrefabTest : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    writePrefab("enemies/Enemy.json", kEnemy);
    writeBuildList({{"Empty", "empty.json"}});
    // Besides being a scene to load, this file gives the path test a real target outside the
    // prefab folder, so the refusal there comes from the path and not from a missing file.
    writeScene("empty.json", R"({"objects": []})");
  }
  World world;
  SceneManager& scenes = world.service<SceneManager>();
};

// Ids are local to their file: id 2 is the Sword inside the prefab but the second enemy in this
// scene. The boss's own target must therefore resolve to its Sword, while Pointer's buddy 2 must
// reach the other instance.
TEST_F(PrefabTest, SceneObjectsInstanceAPrefabWithTheirOwnOverrides) {
  writeScene("level.json", R"({"objects": [
    {"id": 1, "name": "Boss", "prefab": "enemies/Enemy.json", "position": [0, 0, 9],
     "components": [{"type": "ScOther", "fields": {"value": 1}}]},
    {"id": 2, "prefab": "enemies/Enemy.json", "active": false},
    {"id": 3, "name": "Pointer", "components": [{"type": "ScProbe", "fields": {"target": 1, "buddy": 2}}]},
    {"id": 4, "name": "Minion", "parent": 1}]})");
  writeBuildList({{"Level", "level.json"}});
  ASSERT_TRUE(scenes.loadSceneNow(0).empty());
  GameObject* boss = GameObject::find("Boss");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->tag(), "Target") << "what the scene leaves out comes from the prefab";
  EXPECT_EQ(boss->transform().localPosition(), (Vector3{0, 0, 9}));
  EXPECT_EQ(boss->transform().localScale(), (Vector3{2, 2, 2}));
  // One comes from the prefab with value 7, one from the scene with value 1; listing a component
  // type again does not override the existing one.
  EXPECT_EQ(boss->getComponents<ScOther>().size(), 2u) << "the scene's components are added to the prefab's";
  GameObject* sword = GameObject::find("Boss/Sword");
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(boss->getComponent<ScProbe>()->target.get(), sword);
  EXPECT_NE(GameObject::find("Boss/Minion"), nullptr);

  auto* pointer = GameObject::find("Pointer")->getComponent<ScProbe>();
  EXPECT_EQ(pointer->target.get(), boss);
  // The buddy field holds a component but the file gives an object id, so the reference resolves
  // to the ScProbe on that object.
  ASSERT_NE(pointer->buddy.get(), nullptr);
  GameObject& second = pointer->buddy->gameObject();
  EXPECT_EQ(second.name(), "Enemy");
  EXPECT_FALSE(second.activeSelf());
  // Both enemies carry the tag, but the second is inactive and is not counted.
  EXPECT_EQ(world.countWithTag("Target"), 1u);
}

TEST_F(PrefabTest, InstantiatePlacesAnAwakeCopyWithItsOwnReferences) {
  GameObject& parent = world.createObject("Spawner");
  // Moved off the origin so that world and local placement differ: for the copy to stand at x = 1
  // under this parent, its local x has to be -9.
  parent.transform().setPosition({10, 0, 0});
  Quaternion turn = Quaternion::euler(0, 90, 0);
  GameObject* a = instantiate(PrefabRef{"enemies/Enemy.json"}, {1, 2, 3}, turn, &parent.transform());
  GameObject* b = instantiate(PrefabRef{"enemies/Enemy.json"}, {0, 0, 0}, Quaternion::identity());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->transform().parent(), &parent.transform());
  Vector3 p = a->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, 3, 1e-4);
  EXPECT_LT(Quaternion::angle(a->transform().rotation(), turn), 0.01f);
  EXPECT_EQ(a->transform().localScale(), (Vector3{2, 2, 2}));
  auto* pa = a->getComponent<ScProbe>();
  auto* pb = b->getComponent<ScProbe>();
  // The null branch keeps a missing Sword from being dereferenced; the target would then be
  // compared with null.
  EXPECT_EQ(pa->target.get(), a->transform().find("Sword") ? &a->transform().find("Sword")->gameObject() : nullptr);
  EXPECT_NE(pa->target.get(), pb->target.get()) << "each instance points at its own child";
  // The prefab binds onPress to Add with 3 on the Sword's probe, so a's child goes from 0 to 3 and
  // b's stays at 0.
  pa->onPress.invoke();
  EXPECT_EQ(pa->buddy->count, 3);
  EXPECT_EQ(pb->buddy->count, 0);
  EXPECT_EQ(std::count(trace().events.begin(), trace().events.end(), "enemy.Awake"), 2);
  EXPECT_EQ(world.countWithTag("Target"), 2u);
}

TEST_F(PrefabTest, PrefabFilesAreReadOnce) {
  ASSERT_NE(instantiate(PrefabRef{"enemies/Enemy.json"}, {}, Quaternion::identity()), nullptr);
  // With the file gone, the second instantiate can succeed only from the cache. Its path has an
  // extra "./", so a cached count of 1 also shows that both spellings share one entry.
  std::filesystem::remove(root() / "prefabs/enemies/Enemy.json");
  EXPECT_NE(instantiate(PrefabRef{"enemies/./Enemy.json"}, {}, Quaternion::identity()), nullptr);
  EXPECT_EQ(scenes.prefabs().cachedCount(), 1u);
}

TEST_F(PrefabTest, AMissingOrBrokenPrefabGivesNothing) {
  // The first object is valid and the fault sits in the second, so the unchanged object count
  // below shows that no half-built tree is left behind.
  writePrefab("Broken.json", R"({"objects": [{"id": 1, "components": [{"type": "ScProbe", "fields": {"buddy": 1}}]},
                                             {"id": 2, "parent": 1, "components": [{"type": "Nope"}]}]})");
  struct Case {
    std::string path;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Ghost.json", {"Scene: instantiate of prefab 'Ghost.json' failed", "Scene: no prefab 'Ghost.json' in assets/prefabs"}},
      {"../scenes/empty.json",
       {"Scene: instantiate of prefab '../scenes/empty.json' failed",
        "Scene: prefab path '../scenes/empty.json' must stay inside assets/prefabs"}},
      {"Broken.json",
       {"Scene: instantiate of prefab 'Broken.json' failed", "Scene: prefab 'Broken.json' has errors",
        "Scene: assets/prefabs/Broken.json: /objects/1/components/0/type: unknown component type 'Nope'"}},
  };
  // A fresh capture per case lets the complete list of lines be compared, order included: the
  // failed call is logged first, then its cause.
  for (auto& c : cases) {
    LogCapture log;
    size_t before = world.objectCount();
    EXPECT_EQ(instantiate(PrefabRef{c.path}, {}, Quaternion::identity()), nullptr) << c.path;
    std::vector<std::string> lines;
    for (auto& e : log.entries()) lines.push_back(e.text);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(world.objectCount(), before);
  }
}

TEST_F(PrefabTest, ACopyRemapsInsideReferencesAndKeepsOutsideOnes) {
  GameObject& outside = world.createObject("Outside");
  outside.addComponent<ScProbe>().label = "outside";
  GameObject* original = instantiate(PrefabRef{"enemies/Enemy.json"}, {0, 0, 0}, Quaternion::identity());
  ASSERT_NE(original, nullptr);
  auto* probe = original->getComponent<ScProbe>();
  // One reference leads out of the tree and one back to its root, so a single list has to be
  // remapped in part.
  probe->targets = {Ref<GameObject>(&outside), Ref<GameObject>(original)};
  // Appended to the call that came with the prefab, so onPress now has one inside target, the
  // Sword, and one outside target.
  probe->onPress.calls.push_back({Ref<Component>(outside.getComponent<ScProbe>()), "Add", MethodArg{10}});
  // Changed after creation, so the copy has to take live state and not the prefab's values; the
  // disabled component below checks the same for the enabled flag.
  probe->count = 42;
  original->getComponent<ScOther>()->setEnabled(false);

  GameObject* copy = instantiate(*original, {3, 0, 0}, Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original);
  GameObject* copySword = &copy->transform().find("Sword")->gameObject();
  auto* cp = copy->getComponent<ScProbe>();
  EXPECT_EQ(cp->count, 42);
  EXPECT_EQ(cp->label, "enemy");
  EXPECT_EQ(cp->target.get(), copySword) << "inside reference goes to the copy";
  EXPECT_EQ(cp->buddy.get(), copySword->getComponent<ScProbe>());
  ASSERT_EQ(cp->targets.size(), 2u);
  EXPECT_EQ(cp->targets[0].get(), &outside) << "outside reference is kept";
  EXPECT_EQ(cp->targets[1].get(), copy);
  EXPECT_FALSE(copy->getComponent<ScOther>()->enabled());
  EXPECT_EQ(copy->getComponent<ScOther>()->value, 7);
  EXPECT_EQ(copy->transform().position().x, 3);
  EXPECT_EQ(copy->tag(), "Target");

  // Runs both calls of the copy: 3 is added on the copied Sword and 10 on the shared outside
  // probe.
  cp->onPress.invoke();
  EXPECT_EQ(copySword->getComponent<ScProbe>()->count, 3);
  EXPECT_EQ(probe->buddy->count, 0) << "the original's child is not called";
  EXPECT_EQ(outside.getComponent<ScProbe>()->count, 10);
}

// Copying a component copies the whole object that holds it and returns the matching component, so
// the position given applies to the new object.
TEST_F(PrefabTest, ACopyOfAComponentReturnsItsCounterpart) {
  GameObject* original = instantiate(PrefabRef{"enemies/Enemy.json"}, {}, Quaternion::identity());
  ASSERT_NE(original, nullptr);
  auto* other = original->getComponent<ScOther>();
  ScOther* copied = instantiate(*other, {0, 5, 0}, Quaternion::identity());
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, other);
  EXPECT_EQ(copied->value, 7);
  EXPECT_EQ(copied->gameObject().transform().position().y, 5);
}

// Registered nowhere, so there is no way to write it out.
class Unregistered : public Component {};

TEST_F(PrefabTest, ACopyWithAnUnregisteredComponentFails) {
  GameObject& go = world.createObject("Odd");
  go.addComponent<Unregistered>();
  LogCapture log;
  // Counted after Odd was created, so the comparison at the end covers what the failed copy might
  // leave.
  size_t before = world.objectCount();
  EXPECT_EQ(instantiate(go, {}, Quaternion::identity()), nullptr);
  EXPECT_TRUE(log.has("Scene: copy of 'Odd': /objects/0/components/0: a component of 'Odd' has no registered type, "
                      "so it cannot be copied"));
  EXPECT_EQ(world.objectCount(), before);
}

// Object 2 of this prefab is itself an instance of another. The radio's target 2 has to mean
// Leader, the root of the nested instance, and not the Sword, which has id 2 in the inner file.
TEST_F(PrefabTest, NestedPrefabsBuildInside) {
  writePrefab("Squad.json", R"({"objects": [{"id": 1, "name": "Squad"},
    {"id": 2, "parent": 1, "name": "Leader", "prefab": "enemies/Enemy.json"},
    {"id": 3, "parent": 1, "components": [{"type": "ScProbe", "fields": {"label": "radio", "target": 2,
                                                                        "spawn": "Squad.json"}}]}]})");
  GameObject* squad = instantiate(PrefabRef{"Squad.json"}, {}, Quaternion::identity());
  ASSERT_NE(squad, nullptr);
  GameObject* sword = GameObject::find("Squad/Leader/Sword");
  ASSERT_NE(sword, nullptr);
  // The radio has no name in the file, so it is reached by position: children keep file order,
  // with Leader at 0 and the radio at 1.
  auto* radio = squad->transform().getChild(1)->gameObject().getComponent<ScProbe>();
  EXPECT_EQ(radio->target.get(), &squad->transform().getChild(0)->gameObject());
  // The field stores just the path. Building it along with its owner would nest Squad inside
  // itself without end.
  EXPECT_EQ(radio->spawn.path, "Squad.json") << "a prefab may name itself in a field";
}

}  // namespace
