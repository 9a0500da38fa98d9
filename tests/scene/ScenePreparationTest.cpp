// Without loading threads a scene is prepared a part at a time, so no single frame reads, checks
// and makes the values of a whole big scene.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/ScenePreparation.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

namespace {

// Counts the runs of slowClip, the maker both recipes share, so it tells how many values have been
// made but not which.
int g_made = 0;

// Longer than a step's slice of value making, so each step makes exactly one.
std::vector<float> slowClip(int) {
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(ScenePreparation::kValueSliceMs) + 4));
  ++g_made;
  return std::vector<float>(64, 0.25f);
}

class ScenePreparationTest : public scenetest::SceneTest {};

TEST_F(ScenePreparationTest, ReadsChecksAndMakesValuesInSeparateSteps) {
  // Made clips are kept for the whole process: each run of this test names two clips of its own,
  // so both are made here.
  static int run = 0;
  const std::string one = "scene-test stepped clip one " + std::to_string(++run);
  const std::string two = "scene-test stepped clip two " + std::to_string(run);
  ASSERT_TRUE(AudioClip::registerBuiltIn(one, slowClip));
  ASSERT_TRUE(AudioClip::registerBuiltIn(two, slowClip));
  writeScene("two.json", R"({"objects": [
      {"id": 1, "name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": ")" + one + R"("}}]},
      {"id": 2, "name": "Crowd", "components": [{"type": "AudioSource", "fields": {"clip": ")" + two + R"("}}]}]})");
  PrefabLibrary prefabs(root());
  float progress = 0;
  ScenePreparation p(root() / "scenes" / "two.json", "two.json", {}, prefabs, [&progress](float f) { progress = f; });
  g_made = 0;
  ASSERT_FALSE(p.step());
  EXPECT_EQ(p.result().document, nullptr) << "read and parsed only";
  EXPECT_FLOAT_EQ(progress, 0.6f);
  ASSERT_FALSE(p.step());
  ASSERT_NE(p.result().document, nullptr) << "checked";
  EXPECT_TRUE(p.result().errors.empty());
  EXPECT_EQ(g_made, 0);
  EXPECT_FALSE(p.step());
  EXPECT_EQ(g_made, 1) << "one value, then the step ends";
  EXPECT_TRUE(p.step());
  EXPECT_EQ(g_made, 2);
  EXPECT_NE(p.result().document, nullptr);
}

TEST_F(ScenePreparationTest, AMissingOrBrokenFileEndsWithItsError) {
  // The text stops inside the list, so the file can be read but isn't valid JSON.
  writeScene("broken.json", R"({"objects": [)");
  PrefabLibrary prefabs(root());
  ScenePreparation missing(root() / "scenes" / "absent.json", "absent.json", {}, prefabs);
  EXPECT_TRUE(missing.step());
  EXPECT_EQ(scenetest::texts(missing.result().errors),
            std::vector<std::string>{"absent.json: cannot read the scene file"});
  ScenePreparation broken(root() / "scenes" / "broken.json", "broken.json", {}, prefabs);
  // Starts at 1 because the step that returns true never enters the loop body: one false, then
  // true, gives 2.
  int steps = 1;
  while (!broken.step()) ++steps;
  EXPECT_EQ(steps, 2) << "read, then checked and refused";
  EXPECT_EQ(broken.result().document, nullptr);
  ASSERT_EQ(broken.result().errors.size(), 1u);
}

}  // namespace
