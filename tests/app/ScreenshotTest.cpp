// The game in a real window under Xvfb (Mesa's software GL): the menu and the level scene are
// rendered by the executable itself and the pictures are checked as a player would look at them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <sys/wait.h>

#include "engine/core/World.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestSupport.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

using testsupport::TempDir;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::array<int, 3> at(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

bool havePrograms() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Runs the game in a window under a virtual display and loads the picture it saved.
Picture screenshot(const std::string& scene, int frames) {
  TempDir dir;
  auto png = dir / "shot.png";
  std::string cmd = "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                    (testsupport::binaryDir() / "app" / "stickcity").string() + "' --scene " + scene +
                    " --frames " + std::to_string(frames) + " --set PTC=1 --data-dir '" + dir.path().string() +
                    "' --screenshot '" + png.string() + "' >/dev/null 2>&1";
  Picture p;
  if (std::system(cmd.c_str()) != 0) return p;
  int channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &channels, 3);
  if (!data) return p;
  p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
  stbi_image_free(data);
  return p;
}

int distinctColours(const Picture& p, int x0, int y0, int x1, int y1) {
  std::vector<int> seen;
  for (int y = y0; y < y1; y += 3)
    for (int x = x0; x < x1; x += 3) {
      auto c = p.at(x, y);
      int key = (c[0] / 16) << 8 | (c[1] / 16) << 4 | (c[2] / 16);
      if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
    }
  return static_cast<int>(seen.size());
}

// Where the scene's layout puts a widget on a screen of the picture's size.
engine::Rect rectOf(const std::string& sceneName, const std::string& object, int width, int height) {
  engine::setAssetsRoot(testsupport::sourceDir() / "assets");
  engine::Screen::setSize(width, height);
  engine::World world;
  auto& scenes = world.service<engine::SceneManager>();
  engine::Rect r{};
  if (!scenes.loadSceneNow(sceneName).empty()) return r;
  for (auto& go : world.objects())
    if (go->name() == object)
      if (auto* rt = go->getComponent<engine::RectTransform>()) r = rt->screenRect();
  engine::resetAssetsRoot();
  return r;
}

TEST(ScreenshotTest, TheMenuShowsItsModeHeadingWhereTheLayoutPutsIt) {
  if (!havePrograms()) GTEST_SKIP() << "xvfb-run is not installed";
  Picture shot = screenshot("Menu", 30);
  ASSERT_GT(shot.width, 0) << "no window or no picture";
  EXPECT_GT(distinctColours(shot, 0, 0, shot.width, shot.height), 5) << "not one flat colour";
  engine::Rect heading = rectOf("Menu", "Mode Heading", shot.width, shot.height);
  ASSERT_GT(heading.width, 0);
  // The heading is white text on a dark panel: both must be inside its rectangle.
  int light = 0, dark = 0;
  for (int y = static_cast<int>(heading.y); y < heading.y + heading.height; ++y)
    for (int x = static_cast<int>(heading.x); x < heading.x + heading.width; ++x) {
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
      auto c = shot.at(x, y);
      if (c[0] > 200 && c[1] > 200 && c[2] > 200) ++light;
      if (c[0] < 60 && c[1] < 60 && c[2] < 60) ++dark;
    }
  EXPECT_GT(light, 200) << "text pixels in the heading";
  EXPECT_GT(dark, 200) << "the panel around the letters";
}

TEST(ScreenshotTest, TheLevelDrawsTheCityBehindItsInterface) {
  if (!havePrograms()) GTEST_SKIP() << "xvfb-run is not installed";
  Picture shot = screenshot("Level", 30);
  ASSERT_GT(shot.width, 0) << "no window or no picture";
  // The sky at the top corners: bluish, lighter than the ground; the street view in the
  // middle band has many colours (buildings, windows, road), which a flat UI never has.
  auto sky = shot.at(5, shot.height / 6);
  EXPECT_GT(sky[2], sky[0]) << "blue sky above the city";
  EXPECT_GT(distinctColours(shot, 0, shot.height / 5, shot.width, shot.height / 3), 12);
}

// The level in a landscape window of the size its frame cost is judged at, with the
// averages the run prints at the end.
TEST(ScreenshotTest, TheLevelAt1280x720ReportsWhatItsFramesCost) {
  if (!havePrograms()) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  auto png = dir / "shot.png";
  std::string cmd = "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                    (testsupport::binaryDir() / "app" / "stickcity").string() +
                    "' --scene Level --frames 100 --window 1280x720 --render-stats --set PTC=1 --data-dir '" +
                    dir.path().string() + "' --screenshot '" + png.string() + "' 2>&1";
  testsupport::CommandResult run = testsupport::runCommand(cmd);
  EXPECT_EQ(run.code, 0) << run.out;
  const std::string& out = run.out;
  std::smatch m;
  std::regex line(R"(render stats over (\d+) frames at 1280x720: frame ([\d.]+) ms, draw submission ([\d.]+) ms CPU )"
                  R"(\(worst ([\d.]+) ms\), ([\d.]+) draw calls per frame)");
  ASSERT_TRUE(std::regex_search(out, m, line)) << out;
  EXPECT_EQ(std::stoi(m[1]), 100 - 1 - 60) << "frames after the warm-up, each timed from the one before";
  double submit = std::stod(m[3]), worst = std::stod(m[4]), drawCalls = std::stod(m[5]);
  EXPECT_GT(submit, 0);
  EXPECT_GE(worst, submit);
  EXPECT_GT(drawCalls, 2) << "sky, city and interface at least";
  EXPECT_LT(drawCalls, 200);
  int w = 0, h = 0, channels = 0;
  ASSERT_TRUE(stbi_info(png.c_str(), &w, &h, &channels));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
}

}  // namespace
