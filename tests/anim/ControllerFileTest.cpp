/*
 * Loads animator controllers from JSON and checks that the shipped ones hold what the game needs,
 * that a bad document is refused with an error naming the place, and that a controller is found by
 * name. parse takes the document as a string, so its errors begin with the JSON path; loadFile
 * reads from disk, and its errors here begin with the file's path. The tests that run an Animator
 * point the shared library at a temporary folder and put the previous folder back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Reflection.h"
#include "tests/anim/AnimTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using animtest::parse;

namespace {

TEST(ControllerFile, EveryShippedControllerLoads) {
  auto dir = testsupport::sourceDir() / "assets" / "animators";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    std::string error;
    EXPECT_TRUE(AnimatorController::loadFile(entry.path(), error)) << error;
    ++count;
  }
  // Guards the loop above, which would pass without checking anything if the folder held no .json
  // file.
  EXPECT_GT(count, 0) << "no controller found in " << dir;
}

// The states and parameters the game's components name must exist in the shipped controllers.
TEST(ControllerFile, ShippedControllersHaveWhatTheGameNames) {
  // One row per controller: the states are looked up in its first layer only, and each parameter
  // must match in type as well as in name. An empty list means that nothing of that kind is
  // required.
  struct Need {
    const char* controller;
    std::vector<const char*> states;
    std::vector<std::pair<const char*, AnimatorParameterType>> params;
  };
  using T = AnimatorParameterType;
  const Need needs[] = {
      {"hero",
       {"Grounded", "Fly", "TornadoFire", "Vemo"},
       {{"Forward", T::Float},
        {"Turn", T::Float},
        {"Crouch", T::Bool},
        {"OnGround", T::Bool},
        {"Jump", T::Float},
        {"JumpLeg", T::Float},
        {"kick1", T::Bool},
        {"punch", T::Bool},
        {"Fly", T::Bool}}},
      {"stickman",
       {},
       {{"Walk", T::Bool},
        {"Run", T::Bool},
        {"Laugh", T::Bool},
        {"Hit", T::Bool},
        {"Death", T::Bool},
        {"Attack", T::Trigger}}},
      {"melee", {"Hit", "Die"}, {{"punch", T::Bool}, {"Speed", T::Float}, {"dead", T::Bool}}},
      {"cutscene", {"Idle", "Run", "Tornado"}, {}},
  };
  for (const Need& n : needs) {
    std::string error;
    auto c = AnimatorController::loadFile(
        testsupport::sourceDir() / "assets" / "animators" / (std::string(n.controller) + ".json"), error);
    // Has to be an ASSERT, because c is dereferenced in the loops below; a controller that does
    // not load ends the test with the loader's message.
    ASSERT_TRUE(c) << error;
    for (const char* s : n.states) EXPECT_GE(c->layers[0].findState(s), 0) << n.controller << ": state " << s;
    for (auto [name, type] : n.params) {
      int i = c->findParameter(name);
      // A missing parameter gives a negative index. The ASSERT stops before the cast to size_t
      // would turn that into a huge one.
      ASSERT_GE(i, 0) << n.controller << ": parameter " << name;
      EXPECT_EQ(c->parameters[static_cast<size_t>(i)].type, type) << n.controller << ": parameter " << name;
    }
  }
}

TEST(ControllerFile, ProblemsNameTheirJsonPath) {
  struct Case {
    const char* doc;
    const char* error;
  };
  // Array positions in the paths count from 0, so the second state named 'A' is reported at
  // /layers/0/states/1/name. A required key that is absent is reported at the path it would have
  // had, as with the threshold. When no single key is at fault, as with a transition lacking both
  // conditions and an exit time, the path stops at the enclosing object, and a wrong top level is
  // just "/".
  const Case cases[] = {
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "rnu"}]}]})",
       "/layers/0/states/0/clip: unknown clip 'rnu'"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "idle"}],
           "transitions": [{"from": "A", "to": "B", "exitTime": 1}]}]})",
       "/layers/0/transitions/0/to: unknown state 'B'"},
      {R"({"parameters": [{"name": "f", "type": "float"}],
           "layers": [{"name": "L", "states": [{"name": "A", "clip": "idle"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "f", "mode": "If"}]}]}]})",
       "/layers/0/transitions/0/conditions/0/mode: If does not apply to the number 'f'"},
      {R"({"parameters": [{"name": "t", "type": "trigger"}],
           "layers": [{"name": "L", "states": [{"name": "A", "clip": "idle"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "t", "mode": "IfNot"}]}]}]})",
       "/layers/0/transitions/0/conditions/0/mode: a trigger can only be tested with If"},
      {R"({"parameters": [{"name": "i", "type": "int"}],
           "layers": [{"name": "L", "states": [{"name": "A", "clip": "idle"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "i", "mode": "Equals"}]}]}]})",
       "/layers/0/transitions/0/conditions/0/threshold: missing"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "idle"}],
           "transitions": [{"from": "A", "to": "A"}]}]})",
       "/layers/0/transitions/0: a transition needs conditions or an exit time (it would fire every frame)"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "idle"}, {"name": "A", "clip": "run"}]}]})",
       "/layers/0/states/1/name: state 'A' is declared twice"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "idle", "sped": 2}]}]})",
       "/layers/0/states/0/sped: unknown key"},
      {R"({"parameters": [{"name": "b", "type": "bool"}],
           "layers": [{"name": "L", "states": [{"name": "A", "blend": {"parameter": "b",
           "children": [{"clip": "idle", "threshold": 0}]}}]}]})",
       "/layers/0/states/0/blend/parameter: blend parameter 'b' must be a float"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A"}]}]})",
       "/layers/0/states/0: a state plays either a clip or a blend"},
      {R"({"parameters": [{"name": "x", "type": "double"}], "layers": []})",
       "/parameters/0/type: 'double' is not float, int, bool or trigger"},
      {R"({"layers": [{"name": "L", "defaultState": "Nope", "states": [{"name": "A", "clip": "idle"}]}]})",
       "/layers/0/defaultState: unknown state 'Nope'"},
      {R"({"layers": [{"name": "L", "mask": ["elbow"], "states": [{"name": "A", "clip": "idle"}]}]})",
       "/layers/0/mask/0: expected a bone name such as \"upperArmR\""},
      {R"([1, 2])", "/: expected an object"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parse(c.doc, &error)) << c.doc;
    // The whole text is compared, so rewording a loader message or changing its path format means
    // changing the table too.
    EXPECT_EQ(error, c.error) << c.doc;
  }
}

TEST(ControllerFile, UnreadableOrBrokenFilesNameTheFile) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir / "broken.json", "{\"layers\": [");
  std::string error;
  EXPECT_FALSE(AnimatorController::loadFile(dir / "broken.json", error));
  // Only the start is fixed here, because the detail in the brackets comes from the JSON parser;
  // the next check looks for just the phrase that matters.
  EXPECT_TRUE(error.starts_with((dir / "broken.json").string() + ": not valid JSON (")) << error;
  EXPECT_NE(error.find("unexpected end of input"), std::string::npos) << error;
  // 1e999 is well-formed JSON but beyond what a double can hold (about 1.8e308), so the failure
  // must be reported as a number overflow.
  testsupport::writeFile(dir / "huge.json", R"({"layers": [{"weight": 1e999}]})");
  EXPECT_FALSE(AnimatorController::loadFile(dir / "huge.json", error));
  EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
  EXPECT_FALSE(AnimatorController::loadFile(dir / "absent.json", error));
  // The same string has already held two other messages, so full equality also shows that loadFile
  // replaces the text instead of appending to it.
  EXPECT_EQ(error, (dir / "absent.json").string() + ": cannot be read");
}

// A scene that names a broken or missing controller gets one error line and a still animator.
TEST(ControllerFile, AnimatorWithABadControllerLogsOnceAndStaysStill) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir / "bad.json", R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "nope"}]}]})");
  auto& library = AnimatorControllerLibrary::instance();
  auto previous = library.directory();
  library.setDirectory(dir.path());
  // Three ways to fail that must look alike from outside: a file with an unknown clip, a name
  // without a file, and a name that leads out of the library folder.
  for (const char* name : {"bad", "missing", "../escape"}) {
    // The capture and the world are new for each name, so the single entry counted below belongs
    // to that name alone.
    LogCapture log;
    World world;
    auto& anim = world.createObject("Enemy").addComponent<Animator>();
    anim.controller = name;
    // Setting a parameter and playing a state without a usable controller must neither crash nor
    // log. Together with the five frames this gives a repeated message several chances to appear,
    // and the count below still has to be one.
    anim.setBool("Walk", true);
    anim.play("Run");
    for (int i = 0; i < 5; ++i) world.runFrame(0.1f);
    EXPECT_EQ(anim.runtimeController(), nullptr) << name;
    EXPECT_TRUE(anim.getCurrentAnimatorStateInfo(0).name.empty()) << name;
    // An ASSERT, since entry 0 is read on the next line.
    ASSERT_EQ(log.entries().size(), 1u) << name;
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.contains("Animator 'Enemy': controller '" + std::string(name) + "' not loaded")) << name;
  }
  // The library is a shared instance: left pointing at the temporary folder, it would make later
  // tests look for their controllers there.
  library.setDirectory(previous);
}

TEST(ControllerFile, ControllersAreFoundByNameInTheLibraryFolder) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir / "guard.json",
                         R"({"layers": [{"name": "Base", "states": [{"name": "Stand", "clip": "idle"}]}]})");
  auto& library = AnimatorControllerLibrary::instance();
  auto previous = library.directory();
  library.setDirectory(dir.path());
  World world;
  auto& anim = world.createObject("Guard").addComponent<Animator>();
  // The name carries neither folder nor extension; "guard" stands for guard.json in the library's
  // directory. It is set before the first frame, and the state is read after it.
  anim.controller = "guard";
  world.runFrame(0.1f);
  EXPECT_TRUE(anim.getCurrentAnimatorStateInfo(0).isName("Stand"));
  // A state answers to its bare name and to its layer and name joined by a dot. The layer part is
  // really compared, as the "Other.Stand" check shows.
  EXPECT_TRUE(anim.getCurrentAnimatorStateInfo(0).isName("Base.Stand"));
  EXPECT_FALSE(anim.getCurrentAnimatorStateInfo(0).isName("Other.Stand"));
  library.setDirectory(previous);
}

}  // namespace

namespace {

TEST(ControllerFile, TheAnimatorIsRegisteredForScenes) {
  const TypeInfo* t = Registry::instance().find("Animator");
  ASSERT_TRUE(t);
  for (const char* f : {"controller", "speed", "applyRootMotion"}) EXPECT_TRUE(t->findField(f)) << f;
  World world;
  // Adds the component by its type name, not by its C++ type as the tests above do, so it works
  // only if the registry knows how to create one.
  EXPECT_TRUE(world.createObject("x").addComponent("Animator"));
}

}  // namespace
