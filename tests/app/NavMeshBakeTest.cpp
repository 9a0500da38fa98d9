// The navigation meshes baked with the build: `stickcity bake-navmesh` writes one per scene with
// navigation sources, keeps what is still right, replaces what is damaged, drops what no scene
// uses; the game then starts the level without baking.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

std::string game() { return "'" + (testsupport::binaryDir() / "app" / "stickcity").string() + "'"; }

testsupport::CommandResult bake(const fs::path& out) {
  return testsupport::runCommand(game() + " bake-navmesh --out '" + out.string() + "' 2>&1");
}

std::vector<fs::path> meshesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".bin") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

bool has(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

TEST(NavMeshBakeTest, BakesEachSceneOnceKeepsSoundMeshesAndReplacesDamagedOnes) {
  TempDir out;
  auto first = bake(out.path());
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_TRUE(has(first.out, "bake-navmesh: scene \"Level\": ")) << first.out;
  EXPECT_TRUE(has(first.out, " ms: ")) << first.out;
  const auto meshes = meshesIn(out.path());
  ASSERT_FALSE(meshes.empty());

  testsupport::writeFile(out / "navmesh-00000000000000aa.bin", "a mesh of a city long gone");
  auto again = bake(out.path());
  ASSERT_EQ(again.code, 0) << again.out;
  EXPECT_TRUE(has(again.out, "\"Level\": ") && has(again.out, "up to date")) << again.out;
  EXPECT_FALSE(has(again.out, "baked in")) << again.out;
  EXPECT_TRUE(has(again.out, "removed navmesh-00000000000000aa.bin")) << again.out;
  EXPECT_EQ(meshesIn(out.path()), meshes);

  const fs::path level = meshes.back();
  fs::resize_file(level, fs::file_size(level) / 2);
  auto repaired = bake(out.path());
  ASSERT_EQ(repaired.code, 0) << repaired.out;
  EXPECT_TRUE(has(repaired.out, "NavMesh cache: " + level.string())) << repaired.out;
  EXPECT_TRUE(has(repaired.out, "baking again")) << repaired.out;
  EXPECT_TRUE(has(repaired.out, "baked in")) << repaired.out;
  EXPECT_EQ(meshesIn(out.path()), meshes);
  EXPECT_TRUE(has(bake(out.path()).out, "up to date"));
}

TEST(NavMeshBakeTest, AnOutputFolderThatCannotBeMadeIsAnError) {
  TempDir dir;
  testsupport::writeFile(dir / "blocked", "a file where the folder should be");
  auto r = bake(dir / "blocked" / "navmesh");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(has(r.out, "bake-navmesh: cannot create")) << r.out;
}

// The build baked the shipped scenes next to the program: a player with an empty cache starts
// the level without a bake.
TEST(NavMeshBakeTest, TheLevelStartsWithTheMeshTheBuildBaked) {
  TempDir home;
  const fs::path log = home / "log.txt";
  auto r = testsupport::runCommand("XDG_CACHE_HOME='" + home.path().string() + "' " + game() +
                                   " --headless --scene Level --frames 2 --data-dir '" + home.path().string() +
                                   "' --log '" + log.string() + "' 2>&1");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string text = testsupport::readFile(log);
  EXPECT_FALSE(has(text, "NavMesh")) << text;
  EXPECT_FALSE(fs::exists(home / "stickcity" / "navmesh")) << "nothing baked, so nothing kept";
}

}  // namespace
