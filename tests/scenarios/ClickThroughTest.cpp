/*
 * Plays the shipped click script on a fresh install, notes each scene on the way to the level,
 * then checks that road, the stored values and the log.
 */
#include <string>

#include "engine/input/InputSystem.h"
#include "game/frontend/menuMangaer.h"
#include "game/session/Session.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace fronttest;

namespace {

class ClickThroughTest : public FrontendTest {};

TEST_F(ClickThroughTest, TheShippedScriptTakesAFreshInstallIntoTheFirstLevel) {
  ASSERT_TRUE(input->loadScript(testsupport::sourceDir() / "assets/input/click-through.txt"));
  launch(0);
  std::vector<std::string> road{scene()};
  int frames = 0;
  // Gives up after 7200 frames, two minutes at 60 a second, so a script that gets stuck fails the
  // checks below and does not run for ever.
  while (scene() != "Level" && frames < 60 * 120) {
    frame();
    ++frames;
    // Adds a scene only when it changes, so one that lasts many frames is listed once.
    if (road.back() != scene()) road.push_back(scene());
  }
  EXPECT_EQ(road,
            (std::vector<std::string>{"Splash", "Loading", "Menu", "Loading 1", "Cut Scene", "Loading 2", "Level"}));
  EXPECT_EQ(stored("PTC"), 1);
  EXPECT_EQ(stored("Mode"), 0);
  EXPECT_EQ(stored("RopeCount"), 10);
  EXPECT_EQ(session().LevelNum, 0);
  EXPECT_FALSE(log.contains("Input: no pressable button")) << "every click found its button";
  EXPECT_FALSE(log.contains("is not clicked")) << "every click reached its button as a finger would";
  // The executable's example command runs 2700 frames: the level must come well before.
  EXPECT_LT(frames, 2700 - 120) << frames;
  std::printf("[ click-through ] the level scene after %d frames (%.2f s)\n", frames, frames / 60.0);
}

}  // namespace
