/*
 * Checks which canvases UiHitTest::canvases reports for a world, and in what order, as they are
 * added, re-sorted, switched, nested and destroyed. The fixture holds one world per test and a
 * helper that adds a canvas with a given sorting order. The list is asked for anew at each check,
 * so it reflects the steps before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiHitTest.h"

using namespace engine;

namespace {

class CanvasRegistryTest : public testing::Test {
 protected:
  Canvas& canvas(const char* name, int sortingOrder) {
    auto& c = world.createObject(name).addComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
  }
  std::vector<Canvas*> drawn() { return UiHitTest::canvases(world); }

  World world;
};

TEST_F(CanvasRegistryTest, DrawnBySortingOrderThenTheOrderTheyCameOn) {
  EXPECT_TRUE(drawn().empty());
  auto& hud = canvas("HUD", 0);
  auto& pause = canvas("Pause", 5);
  auto& minimap = canvas("Minimap", 0);
  EXPECT_EQ(drawn(), (std::vector<Canvas*>{&hud, &minimap, &pause}));
  pause.sortingOrder = -1;
  EXPECT_EQ(drawn(), (std::vector<Canvas*>{&pause, &hud, &minimap}));
  hud.setEnabled(false);
  hud.setEnabled(true);
  EXPECT_EQ(drawn(), (std::vector<Canvas*>{&pause, &minimap, &hud})) << "back on, it comes after its equals";
}

TEST_F(CanvasRegistryTest, OnlyCanvasesSwitchedOnAndWithNoCanvasAbove) {
  auto& hud = canvas("HUD", 0);
  auto& nested = canvas("Nested", 9);
  auto& off = canvas("Off", 1);
  nested.transform().setParent(&hud.transform());
  off.setEnabled(false);
  EXPECT_EQ(drawn(), (std::vector<Canvas*>{&hud}));
  // With no canvas above it, the nested one counts by its own order again: 0, 1, 9 gives hud, off,
  // nested.
  nested.transform().setParent(nullptr);
  off.setEnabled(true);
  EXPECT_EQ(drawn(), (std::vector<Canvas*>{&hud, &off, &nested}));
  hud.gameObject().setActive(false);
  EXPECT_EQ(drawn(), (std::vector<Canvas*>{&off, &nested}));
  hud.gameObject().setActive(true);
  EXPECT_EQ(drawn(), (std::vector<Canvas*>{&hud, &off, &nested}));
}

TEST_F(CanvasRegistryTest, ADestroyedCanvasLeaves) {
  auto& hud = canvas("HUD", 0);
  auto& pause = canvas("Pause", 0);
  world.destroyImmediate(hud.gameObject());
  EXPECT_EQ(drawn(), (std::vector<Canvas*>{&pause}));
  // Here only the component is destroyed, and its absence is checked after a frame has run, unlike
  // destroyImmediate above.
  world.destroy(pause);
  world.runFrame(1.0f / 60);
  EXPECT_TRUE(drawn().empty());
}

}  // namespace
