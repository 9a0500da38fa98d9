// A HUD element's second placement for wide screens, and the way back when the screen turns.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/player/LandscapeLayout.h"
#include "tests/level/LevelTestSupport.h"

using namespace engine;
using namespace leveltest;

namespace {

class CameraHudLayoutTest : public FreshLaunch {
 protected:
  World world;
};

TEST_F(CameraHudLayoutTest, WideScreensGetTheLandscapePlacementAndTallOnesTheirOwn) {
  Screen::setSize(1080, 1920);
  auto& go = world.createObject("Panel");
  // The panel stays inactive until both placements are filled in, so it is first switched on with
  // its final values.
  go.setActive(false);
  auto& rt = go.addComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.anchoredPosition = {0, 100};
  rt.sizeDelta = {900, 600};
  auto& layout = go.addComponent<LandscapeLayout>();
  layout.anchorMin = layout.anchorMax = {1, 0.5f};
  layout.pivot = {1, 0.5f};
  layout.anchoredPosition = {-40, 0};
  layout.sizeDelta = {600, 400};
  go.setActive(true);
  world.runFrame(kFrame);
  EXPECT_EQ(rt.anchorMin, (Vector2{0.5f, 0.5f})) << "portrait keeps the placement it was made with";
  EXPECT_EQ(rt.sizeDelta, (Vector2{900, 600}));

  struct Case {
    int w, h;
    Vector2 anchor, size;
  };
  // The sizes go wide, tall, square, wide, so the placement is changed in both directions and the
  // portrait values must survive being replaced. The 1000 x 1000 case pins the boundary: landscape
  // needs a width greater than the height, and an equal one keeps the portrait placement.
  const Case turns[] = {{1280, 720, {1, 0.5f}, {600, 400}},
                        {720, 1280, {0.5f, 0.5f}, {900, 600}},
                        {1000, 1000, {0.5f, 0.5f}, {900, 600}},
                        {1920, 1080, {1, 0.5f}, {600, 400}}};
  for (const Case& c : turns) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::setSize(c.w, c.h);
    world.runFrame(kFrame);
    EXPECT_EQ(rt.anchorMin, c.anchor);
    EXPECT_EQ(rt.anchorMax, c.anchor);
    EXPECT_EQ(rt.sizeDelta, c.size);
  }
  // The last turn left the screen at 1920 x 1080, so these are the landscape values. Pivot and
  // position are checked only here, after the loop.
  EXPECT_EQ(rt.pivot, (Vector2{1, 0.5f}));
  EXPECT_EQ(rt.anchoredPosition, (Vector2{-40, 0}));
}

}  // namespace
