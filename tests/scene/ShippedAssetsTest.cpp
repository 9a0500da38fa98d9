/*
 * Runs the asset validator over the repository's own assets and over small folders with known
 * faults, and loads the sample scene through a real World. The shipped files must give exit code 0
 * and no errors; the faulty folders must give code 1 and an exact report. Tests that move the
 * global assets root put it back at their end.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Validate.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

namespace {

std::filesystem::path shipped() { return testsupport::sourceDir() / "assets"; }

// What makes a broken shipped scene or prefab fail the suite.
TEST(ShippedAssetsTest, EveryShippedSceneAndPrefabIsValid) {
  std::ostringstream out;
  int code = validateAll(shipped(), out);
  EXPECT_EQ(code, 0) << out.str();
  // Validates again for the counts: the exit code alone doesn't show that a scene was found, and
  // the report does.
  ValidationReport report = validateAssets(shipped());
  EXPECT_GE(report.scenes, 1);
  EXPECT_TRUE(report.errors.empty());
}

TEST(ShippedAssetsTest, TheSampleSceneLoadsByName) {
  setAssetsRoot(shipped());
  {
    // The inner block ends the world before the assets root is reset.
    World world;
    auto& scenes = world.service<SceneManager>();
    ASSERT_TRUE(scenes.loadSceneNow("Sample").empty());
    EXPECT_EQ(scenes.activeSceneName(), "Sample");
    GameObject* camera = world.findWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->name(), "Main Camera");
    EXPECT_NE(GameObject::find("Street/Building A"), nullptr);
    EXPECT_EQ(world.countWithTag("Props"), 1u) << "the spare lamp is off";
    EXPECT_NE(GameObject::find("Canvas/Title"), nullptr);
  }
  resetAssetsRoot();
}

TEST(ShippedAssetsTest, TheDefaultRootIsTheRepositoryAssets) {
  // Drops whatever root is set, so that the default is what gets compared.
  resetAssetsRoot();
  // equivalent() asks whether both paths lead to the same folder, so a different spelling of the
  // path still passes.
  EXPECT_TRUE(std::filesystem::equivalent(assetsRoot(), shipped())) << assetsRoot();
}

TEST(ValidateAllTest, ABrokenFolderFailsWithEveryProblemListed) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir / "scenes/build.json", R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"},
    {"index": 1, "name": "B", "file": "b.json"}]})");
  testsupport::writeFile(dir / "scenes/a.json", R"({"objects": [{"id": 1, "prefab": "p.json"}]})");
  testsupport::writeFile(dir / "scenes/b.json", R"({"objects": [{"id": 1, "components": [
    {"type": "ScProbe", "fields": {"buddy": 2}}]}, {"id": 2}]})");
  testsupport::writeFile(dir / "prefabs/p.json", R"({"objects": [{"id": 1, "components": [{"type": "Nope"}]}]})");
  // No scene uses this prefab, yet it counts as checked: the report says 2 prefabs.
  testsupport::writeFile(dir / "prefabs/fine.json", R"({"objects": [{"id": 1}]})");
  std::ostringstream out;
  EXPECT_EQ(validateAll(dir.path(), out), 1);
  // The errors of p.json follow the scene line that refers to it, before b.json is reported. One
  // line for a.json, one for p.json and one for b.json make the 3 errors.
  EXPECT_EQ(out.str(),
            "assets/scenes/a.json: /objects/0/prefab: prefab 'p.json' has errors\n"
            "assets/prefabs/p.json: /objects/0/components/0/type: unknown component type 'Nope'\n"
            "assets/scenes/b.json: /objects/0/components/0/fields/buddy: object 2 ('GameObject') has no ScProbe component\n"
            "validate: 2 scenes and 2 prefabs checked, 3 errors\n");
}

// Without a build list no scene is looked for: the counts are 0, but the one error still makes the
// code 1.
TEST(ValidateAllTest, AMissingBuildListIsAnError) {
  testsupport::TempDir dir;
  std::ostringstream out;
  EXPECT_EQ(validateAll(dir.path(), out), 1);
  EXPECT_EQ(out.str(), "assets/scenes/build.json: cannot read the build list\n"
                       "validate: 0 scenes and 0 prefabs checked, 1 error\n");
}

}  // namespace
