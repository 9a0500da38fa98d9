/*
 * Feeds broken scenes, prefabs and build lists to the loader and compares the error texts, which
 * name the file and the place in it. The scene tests share a fixture that first loads a good
 * scene; they then set up a faulty broken.json and load it by name or index. Where a table of
 * cases is walked, a snapshot taken before the load shows that a refusal leaves the running scene
 * alone. The build list tests need no world or folder: they parse text directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

namespace {

// The scene that is loaded while each broken one is tried: it must come through untouched.
const char* kGood = R"({"objects": [{"id": 1, "name": "Keep Me", "components": [{"type": "ScProbe"}]},
                                     {"id": 2, "name": "Child", "parent": 1}]})";

struct Broken {
  const char* name;
  const char* scene;
  std::vector<std::string> errors;  // after "assets/scenes/broken.json: "
  bool atSwitch = false;            // found only when the field is set, as the scene is built
};

// Object 1, named A, gets one ScProbe with these fields, which is why the paths expected for such
// scenes start at /objects/0/components/0/fields. The text in more lands right after that object
// and has to bring its own leading comma.
std::string probeWith(const std::string& fields, const std::string& more = "") {
  return R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ScProbe", "fields": )" + fields +
         "}]}" + more + "]}";
}

// These strings are defined ahead of kBroken, which keeps their c_str() pointers: globals of one
// file are initialised in order, and const strings do not move their text. Here only the third
// item fails, hence the path ending in levels/2.
const std::string kWrongType = probeWith(R"({"levels": [1, 2, "three"]})");
const std::string kWrongFloat = probeWith(R"({"speed": "fast"})");
const std::string kWrongVector = probeWith(R"({"offset": [1, 2]})");
const std::string kUnknownField = probeWith(R"({"nope": 1})");
const std::string kDangling = probeWith(R"({"target": 99})");
// Id 1 is the object itself and resolves; 42 does not, so the error points at item 1 of the list,
// not at the list.
const std::string kDanglingInList = probeWith(R"({"targets": [1, 42]})");
const std::string kNotAnId = probeWith(R"({"target": "B"})");
// Object 2 exists, so the id resolves, but it has no ScProbe for buddy to refer to. That comes out
// only when the field is set, so its row has atSwitch on.
const std::string kWrongComponentRef = probeWith(R"({"buddy": 2})", R"(, {"id": 2, "name": "B"})");
const std::string kBindingNoComponent = probeWith(R"({"onPress": [{"target": 1, "component": "ScOther", "method": "Ping"}]})");
const std::string kBindingNoMethod = probeWith(R"({"onPress": [{"target": 1, "component": "ScProbe", "method": "Jump"}]})");
const std::string kBindingWrongArg = probeWith(R"({"onPress": [{"target": 1, "component": "ScProbe", "method": "Add", "arg": "x"}]})");
const std::string kBindingShape = probeWith(R"({"onPress": [{"target": 1}]})");
const std::string kBindingDangling = probeWith(R"({"onPress": [{"target": 5, "component": "ScProbe", "method": "Ping"}]})");
const std::string kPrefabField = probeWith(R"({"spawn": "ghost.json"})");

const Broken kBroken[] = {
    {"malformed JSON", "{\"objects\": [\n  {\"id\": 1,}\n]}",
     {"line 2, column 12: malformed JSON: syntax error while parsing object key - unexpected '}'; expected string literal"}},
    {"not an object", "[1, 2]", {"expected an object {\"objects\": [...]}, found a list"}},
    {"no objects", "{}", {"missing the \"objects\" list"}},
    {"unknown top-level key", R"({"objects": [], "extra": 1})", {"/extra: unknown key 'extra'"}},
    {"unknown component type", R"({"objects": [{"id": 1, "components": [{"type": "Nope"}]}]})",
     {"/objects/0/components/0/type: unknown component type 'Nope'"}},
    {"unknown field", kUnknownField.c_str(), {"/objects/0/components/0/fields/nope: ScProbe has no field 'nope'"}},
    {"wrong type in a list", kWrongType.c_str(), {"/objects/0/components/0/fields/levels/2: expected an integer, found a text"}},
    {"wrong float", kWrongFloat.c_str(), {"/objects/0/components/0/fields/speed: expected a number, found a text"}},
    {"wrong vector", kWrongVector.c_str(), {"/objects/0/components/0/fields/offset: expected [x, y, z], found [1,2]"}},
    {"dangling reference", kDangling.c_str(),
     {"/objects/0/components/0/fields/target: dangling reference: no object with id 99 in this file"}},
    {"dangling reference in a list", kDanglingInList.c_str(),
     {"/objects/0/components/0/fields/targets/1: dangling reference: no object with id 42 in this file"}},
    {"reference that is no id", kNotAnId.c_str(),
     {"/objects/0/components/0/fields/target: expected an object id (integer) or null, found a text"}},
    {"component reference to an object without it", kWrongComponentRef.c_str(),
     {"/objects/0/components/0/fields/buddy: object 2 ('B') has no ScProbe component"}, true},
    {"parent id beyond 32 bits", R"({"objects": [{"id": 1}, {"id": 2, "parent": 4294967297}]})",
     {"/objects/1/parent: expected an object id from -2147483648 to 2147483647, found 4294967297"}},
    {"id beyond 32 bits", R"({"objects": [{"id": 4294967297}]})", {"/objects/0/id: expected an object id from -2147483648 to 2147483647, found 4294967297"}},
    {"prefab path with a NUL", "{\"objects\": [{\"id\": 1, \"prefab\": \"Car.json\\u0000.txt\"}]}",
     {"/objects/0/prefab: prefab path \"Car.json\\u0000.txt\" holds a control character"}},
    {"dangling parent", R"({"objects": [{"id": 1, "parent": 7}]})",
     {"/objects/0/parent: dangling reference: no object with id 7 in this file"}},
    {"parent cycle", R"({"objects": [{"id": 1, "parent": 2}, {"id": 2, "parent": 1}]})",
     {"/objects/0/parent: parent cycle: object 1 would be its own ancestor"}},
    {"duplicate id", R"({"objects": [{"id": 1}, {"id": 1}]})", {"/objects/1/id: duplicate id 1 (also used by /objects/0)"}},
    {"missing id", R"({"objects": [{"name": "x"}]})", {"/objects/0: missing the integer \"id\" every object needs"}},
    {"misspelt key", R"({"objects": [{"id": 1, "positon": [0, 0, 0]}]})", {"/objects/0/positon: unknown key 'positon'"}},
    {"layer out of range", R"({"objects": [{"id": 1, "layer": 40}]})", {"/objects/0/layer: expected a layer from 0 to 31, found 40"}},
    {"bad rotation", R"({"objects": [{"id": 1, "rotation": "up"}]})",
     {"/objects/0/rotation: expected Euler angles [x, y, z], found a text"}},
    {"missing prefab", R"({"objects": [{"id": 1, "prefab": "ghost.json"}]})",
     {"/objects/0/prefab: no prefab 'ghost.json' in assets/prefabs"}},
    {"prefab outside the folder", R"({"objects": [{"id": 1, "prefab": "../scenes/broken.json"}]})",
     {"/objects/0/prefab: prefab path '../scenes/broken.json' must stay inside assets/prefabs"}},
    {"prefab field naming a missing prefab", kPrefabField.c_str(),
     {"/objects/0/components/0/fields/spawn: no prefab 'ghost.json' in assets/prefabs"}},
    {"binding to a missing component", kBindingNoComponent.c_str(),
     {"/objects/0/components/0/fields/onPress/0: object 'A' has no ScOther component"}},
    {"binding to a missing method", kBindingNoMethod.c_str(),
     {"/objects/0/components/0/fields/onPress/0: ScProbe has no method 'Jump' reachable by name"}},
    {"binding with the wrong argument", kBindingWrongArg.c_str(),
     {"/objects/0/components/0/fields/onPress/0: argument of ScProbe.Add has the wrong type"}},
    {"binding of the wrong shape", kBindingShape.c_str(),
     {"/objects/0/components/0/fields/onPress/0: expected a call {\"target\": id, \"component\": type, \"method\": name, "
      "\"arg\": value}"}},
    {"binding to a missing object", kBindingDangling.c_str(),
     {"/objects/0/components/0/fields/onPress/0: dangling reference: no object with id 5 in this file"}},
};

class ValidationTest : public scenetest::SceneTest {
 protected:
  // The base comes first, as it makes the assets folder written to here. Broken is listed as scene
  // 1 before its file is written, which does not keep Good at index 0 from loading.
  void SetUp() override {
    SceneTest::SetUp();
    writeScene("good.json", kGood);
    writeBuildList({{"Good", "good.json"}, {"Broken", "broken.json"}});
    ASSERT_TRUE(scenes.loadSceneNow(0).empty());
  }
  std::vector<std::string> expected(const Broken& b) {
    std::vector<std::string> out;
    for (auto& e : b.errors) out.push_back("assets/scenes/broken.json: " + e);
    return out;
  }
  // The good scene is exactly as it was: same objects, nothing extra, still active.
  void expectUntouched(const std::vector<Ref<GameObject>>& before, const char* name) {
    // Both checks are needed: the count alone would accept a scene swapped for another of the same
    // size, and the live references alone would miss objects added beside the old ones.
    EXPECT_EQ(world.objectCount(), before.size()) << name;
    for (auto& r : before) EXPECT_TRUE(r) << name;
    EXPECT_EQ(scenes.activeSceneName(), "Good") << name;
  }
  std::vector<Ref<GameObject>> snapshot() {
    std::vector<Ref<GameObject>> out;
    for (auto& go : world.objects()) out.push_back(go->ref());
    return out;
  }
  // Constructed after the base's Runtime and destroyed before it; scenes must follow, since its
  // initialiser asks this world for the service.
  World world;
  SceneManager& scenes = world.service<SceneManager>();
};

TEST_F(ValidationTest, EveryBrokenSceneIsRefusedWithFileAndPath) {
  for (const Broken& b : kBroken) {
    writeScene("broken.json", b.scene);
    auto before = snapshot();
    LogCapture log;
    SceneErrors errors = scenes.loadSceneNow("Broken");
    EXPECT_EQ(scenetest::texts(errors), expected(b)) << b.name;
    for (auto& line : expected(b)) EXPECT_TRUE(log.has("Scene: " + line)) << b.name << ": " << line;
    expectUntouched(before, b.name);
  }
}

TEST_F(ValidationTest, HugeAndDeepValuesAreRefusedWithOneShortLine) {
  struct Case {
    const char* name;
    std::string position;
    const char* says;
  };
  std::string longList = "[0";
  for (int i = 1; i < 300000; ++i) longList += ",0";
  longList += "]";
  // The depth reported is the 60000 lists of the value plus the top object, the objects list and
  // the scene object around it, giving 60003. The long list nests only four levels and is refused
  // at the field instead.
  const Case cases[] = {
      {"nested 60000 deep", std::string(60000, '[') + "1" + std::string(60000, ']'),
       "assets/scenes/broken.json: not read: it nests 60003 levels deep, more than the 64 allowed"},
      {"a list of 300000", longList,
       "assets/scenes/broken.json: /objects/0/position: expected [x, y, z], found [0,0,0"},
  };
  for (const Case& c : cases) {
    writeScene("broken.json", R"({"objects": [{"id": 1, "position": )" + c.position + "}]}");
    auto before = snapshot();
    LogCapture log;
    SceneErrors errors = scenes.loadSceneNow("Broken");
    auto lines = scenetest::texts(errors);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    // Only the start is compared, as the text goes on after the first zeros; the size check below
    // proves the value was cut.
    EXPECT_TRUE(lines[0].starts_with(c.says)) << c.name << ": " << lines[0];
    EXPECT_LE(lines[0].size(), 200u) << c.name;
    expectUntouched(before, c.name);
  }
}

// Ids run from 1 to count, so no duplicates add errors of their own. The body follows the id
// directly and has to start with its own comma: a count of 2 and an empty body give {"id": 1},
// {"id": 2}.
std::string objectList(int count, const std::string& body) {
  std::string list;
  for (int i = 1; i <= count; ++i) list += (i > 1 ? ", " : "") + std::string("{\"id\": ") + std::to_string(i) + body + "}";
  return R"({"objects": [)" + list + "]}";
}

TEST_F(ValidationTest, ScenesThatWouldBuildTooMuchAreRefusedAtTheLimit) {
  // One instance builds two objects and one collider: 4097 of them make 8194 objects and 4097
  // colliders, so both limits are passed and two errors come back. The instance object and the
  // prefab's root count as one, or the total would be 12291.
  writePrefab("Pair.json", R"({"objects": [{"id": 1, "name": "Pair"}, {"id": 2, "parent": 1,
      "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]}]})");
  struct Case {
    const char* name;
    std::string scene;
    std::vector<std::string> errors;
  };
  const std::string trigger = R"(, "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}])";
  const Case cases[] = {
      {"one collider more", objectList(1025, trigger),
       {"assets/scenes/broken.json: /objects: builds 1025 colliders, more than the 1024 a file may build"}},
      {"prefab instances counted with their trees", objectList(4097, R"(, "prefab": "Pair.json")"),
       {"assets/scenes/broken.json: /objects: builds 8194 objects, more than the 8192 a file may build",
        "assets/scenes/broken.json: /objects: builds 4097 colliders, more than the 1024 a file may build"}},
      {"colliders at the limit (loads; last, as it replaces the good scene)", objectList(1024, trigger), {}},
  };
  for (const Case& c : cases) {
    writeScene("broken.json", c.scene);
    auto before = snapshot();
    LogCapture log;
    SceneErrors errors = scenes.loadSceneNow("Broken");
    EXPECT_EQ(scenetest::texts(errors), c.errors) << c.name;
    // The last case has no errors and replaces the good scene, so there is nothing left to
    // compare; a case placed after it would start from the wrong scene.
    if (!c.errors.empty()) expectUntouched(before, c.name);
  }
}

TEST_F(ValidationTest, AFrameLaterLoadIsRefusedTooAndTheFrameGoesOn) {
  for (const Broken& b : kBroken) {
    writeScene("broken.json", b.scene);
    auto before = snapshot();
    LogCapture log;
    // loadScene only asks for the switch, which happens in the frame run next. Index 1 is Broken
    // in the fixture's list.
    SceneErrors errors = scenes.loadScene(1);
    world.runFrame(0.02f);
    // A fault that shows only while the scene is built comes too late for the list loadScene has
    // returned, so for such a row the list is empty and the log is the place to find it.
    // loadSceneNow builds at once and can return it.
    EXPECT_EQ(scenetest::texts(errors), b.atSwitch ? std::vector<std::string>{} : expected(b)) << b.name;
    for (auto& line : expected(b)) EXPECT_TRUE(log.has("Scene: " + line)) << b.name << ": " << line;
    expectUntouched(before, b.name);
  }
}

// The scene's line comes first and points at the object using the prefab; the prefab's own line
// follows with the path inside that file. The field is an int, so 1.5 is refused, not rounded.
TEST_F(ValidationTest, APrefabWithErrorsNamesItsOwnFileToo) {
  writePrefab("bad.json", R"({"objects": [{"id": 1, "components": [{"type": "ScProbe", "fields": {"count": 1.5}}]}]})");
  writeScene("broken.json", R"({"objects": [{"id": 1, "prefab": "bad.json"}]})");
  EXPECT_EQ(scenetest::texts(scenes.loadSceneNow("Broken")),
            (std::vector<std::string>{
                "assets/scenes/broken.json: /objects/0/prefab: prefab 'bad.json' has errors",
                "assets/prefabs/bad.json: /objects/0/components/0/fields/count: expected an integer, found a number"}));
}

// The chain runs from the scene to a.json, to b.json and back to a.json. The loop is reported
// where it closes, at the second object of b.json, and each user on the way up adds a line,
// outermost first.
TEST_F(ValidationTest, APrefabThatContainsItselfIsRefused) {
  writePrefab("a.json", R"({"objects": [{"id": 1, "prefab": "b.json"}]})");
  writePrefab("b.json", R"({"objects": [{"id": 1, "name": "b"}, {"id": 2, "parent": 1, "prefab": "a.json"}]})");
  writeScene("broken.json", R"({"objects": [{"id": 1, "prefab": "a.json"}]})");
  EXPECT_EQ(scenetest::texts(scenes.loadSceneNow("Broken")),
            (std::vector<std::string>{"assets/scenes/broken.json: /objects/0/prefab: prefab 'a.json' has errors",
                                      "assets/prefabs/a.json: /objects/0/prefab: prefab 'b.json' has errors",
                                      "assets/prefabs/b.json: /objects/1/prefab: prefab 'a.json' contains itself"}));
}

TEST_F(ValidationTest, APrefabNeedsExactlyOneRoot) {
  writePrefab("two.json", R"({"objects": [{"id": 1}, {"id": 2}]})");
  writeScene("broken.json", R"({"objects": [{"id": 1, "prefab": "two.json"}]})");
  EXPECT_EQ(scenetest::texts(scenes.loadSceneNow("Broken")),
            (std::vector<std::string>{"assets/scenes/broken.json: /objects/0/prefab: prefab 'two.json' has errors",
                                      "assets/prefabs/two.json: /objects/1: a prefab has one root, the first object "
                                      "without a parent (/objects/0): give this object a parent"}));
}

TEST_F(ValidationTest, AMissingSceneFileIsAnError) {
  std::filesystem::remove(root() / "scenes" / "broken.json");
  EXPECT_EQ(scenetest::texts(scenes.loadSceneNow("Broken")),
            std::vector<std::string>{"assets/scenes/broken.json: cannot read the scene file"});
}

// One load has to report faults of different kinds together, in a fixed order: the unknown type
// and the duplicate id come before the field values, although those fields stand earlier in the
// file than the second id. An integer 1 is not taken for true.
TEST_F(ValidationTest, SeveralProblemsAreAllReported) {
  writeScene("broken.json", R"({"objects": [
    {"id": 1, "components": [{"type": "Nope"}, {"type": "ScProbe", "fields": {"count": "x", "flag": 1}}]},
    {"id": 1}]})");
  EXPECT_EQ(scenetest::texts(scenes.loadSceneNow("Broken")),
            (std::vector<std::string>{
                "assets/scenes/broken.json: /objects/0/components/0/type: unknown component type 'Nope'",
                "assets/scenes/broken.json: /objects/1/id: duplicate id 1 (also used by /objects/0)",
                "assets/scenes/broken.json: /objects/0/components/1/fields/count: expected an integer, found a text",
                "assets/scenes/broken.json: /objects/0/components/1/fields/flag: expected true or false, found an integer"}));
}

struct BadList {
  const char* name;
  const char* text;
  const char* error;
};

// One bad entry empties the whole list: in the gap case the entry at index 0 is sound, yet the
// count is 0. The NUL case is a raw string, so its escape reaches the JSON parser as written. The
// malformed text is 12 characters long and fails at column 13, just past the end.
TEST(BuildListTest, BrokenBuildListsAreEmptyWithAReason) {
  const BadList cases[] = {
      {"gap", R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"}, {"index": 2, "name": "B", "file": "b.json"}]})",
       "build.json: /scenes: no scene at index 1: indices run from 0 without gaps"},
      {"duplicate name",
       R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"}, {"index": 1, "name": "A", "file": "b.json"}]})",
       "build.json: /scenes/1/name: duplicate scene name 'A' (also used by /scenes/0)"},
      {"duplicate index",
       R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"}, {"index": 0, "name": "B", "file": "b.json"}]})",
       "build.json: /scenes/1/index: duplicate index 0 (also used by /scenes/0)"},
      {"no file", R"({"scenes": [{"index": 0, "name": "A"}]})", "build.json: /scenes/0/file: expected a file (a non-empty text)"},
      {"file outside", R"({"scenes": [{"index": 0, "name": "A", "file": "/etc/passwd"}]})",
       "build.json: /scenes/0/file: scene file '/etc/passwd' must stay inside assets/scenes"},
      {"NUL in the file", R"({"scenes": [{"index": 0, "name": "A", "file": "a.json\u0000.txt"}]})",
       "build.json: /scenes/0/file: scene file holds a NUL character"},
      {"not a list", R"({"scenes": 3})", "build.json: expected {\"scenes\": [...]}"},
      {"malformed", "{\"scenes\": [", "build.json: line 1, column 13: malformed JSON: syntax error while parsing value - "
                                     "unexpected end of input; expected '[', '{', or a literal"},
  };
  for (auto& c : cases) {
    SceneErrors errors;
    BuildList list = BuildList::parse(c.text, "build.json", errors);
    EXPECT_EQ(list.count(), 0) << c.name;
    EXPECT_EQ(scenetest::texts(errors), std::vector<std::string>{c.error}) << c.name;
  }
}

TEST(BuildListTest, EntriesAreFoundByIndexAndName) {
  SceneErrors errors;
  BuildList list = BuildList::parse(
      R"({"scenes": [{"index": 1, "name": "Menu", "file": "menu.json"}, {"index": 0, "name": "Splash", "file": "splash.json"}]})",
      "build.json", errors);
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(list.count(), 2);
  // The entries are written in reverse, so finding Splash at 0 proves that the lookup goes by the
  // index given in the file, not by position.
  EXPECT_EQ(list.find(0)->name, "Splash");
  EXPECT_EQ(list.find("Menu")->index, 1);
  // An unknown index or name gives null, so callers have to test before using the entry.
  EXPECT_EQ(list.find(2), nullptr);
  EXPECT_EQ(list.find("menu"), nullptr) << "names match exactly";
}

}  // namespace
