/*
 * Checks buttons, a slider, rectangle layout and recorded GUI drawing, each in a World built
 * inside the test. Widgets are driven through their public members and calls, and results are read
 * back from counters, fields or the command list. Screen and Gui are reached through static calls,
 * so the layout test sets the screen size it depends on first.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

TEST(ButtonTest, ClickRunsBindingsAndListenersOnlyWhenPressable) {
  World world;
  auto& go = world.createObject("PlayButton");
  auto& button = go.addComponent<Button>();
  int clicks = 0;
  int id = button.onClick.addListener([&] { ++clicks; });
  button.click();
  EXPECT_EQ(clicks, 1);
  button.interactable = false;
  button.click();
  go.setActive(false);
  // Made interactable again while hidden, so the next click is stopped by the inactive object
  // alone.
  button.interactable = true;
  button.click();
  EXPECT_EQ(clicks, 1) << "neither a disabled nor a hidden button clicks";
  go.setActive(true);
  button.onClick.removeListener(id);
  button.click();
  EXPECT_EQ(clicks, 1);
}

TEST(ButtonTest, HeldButtonStaysPressedUntilReleaseAndLetsGoWhenHidden) {
  World world;
  auto& go = world.createObject("Punch");
  auto& button = go.addComponent<Button>();
  int downs = 0, ups = 0, clicks = 0;
  button.onPointerDown.addListener([&] { ++downs; });
  button.onPointerUp.addListener([&] { ++ups; });
  button.onClick.addListener([&] { ++clicks; });
  button.pointerDown();
  for (int i = 0; i < 5; ++i) world.runFrame(0.016f);
  EXPECT_TRUE(button.isPressed());
  button.pointerUp(false);  // released away from the button: no click
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(clicks, 0);
  button.pointerDown();
  // Hiding a held button must also fire onPointerUp: of the two ups counted below, one comes from
  // pointerUp(false) and one from here.
  go.setActive(false);
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 2);
}

TEST(SliderTest, ValueIsClampedAndDrivesItsFill) {
  World world;
  auto& fillGo = world.createObject("fill");
  auto& fill = fillGo.addComponent<Image>();
  auto& slider = world.createObject("bar").addComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.fill = &fill;
  struct Case {
    float set, value, fill;
  };
  // With a range of 0 to 10, setting 5 fills half. 12 is held at 10 and -3 at 0, which gives a
  // full and an empty bar.
  for (auto c : {Case{5, 5, 0.5f}, Case{12, 10, 1}, Case{-3, 0, 0}}) {
    slider.setValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.value);
    EXPECT_FLOAT_EQ(fill.fillAmount, c.fill);
  }
}

TEST(RectTransformTest, AnchorsAndScaleGiveScreenRects) {
  Screen::setSize(1080, 1920);
  World world;
  auto& canvasGo = world.createObject("Canvas");
  canvasGo.addComponent<RectTransform>();
  auto& canvas = canvasGo.addComponent<Canvas>();
  canvas.referenceResolution = {540, 960};  // twice smaller: everything scales by 2
  auto& panel = world.createObject("panel");
  panel.transform().setParent(&canvasGo.transform());
  auto& rt = panel.addComponent<RectTransform>();
  rt.sizeDelta = {100, 50};
  rt.anchoredPosition = {10, 20};
  // The scale is 1080 / 540 = 2, so 100 by 50 becomes 200 by 100. The panel's centre lies 20 right
  // of and 40 above the screen's centre (540, 960), and taking off half the size gives the corner
  // (460, 870).
  Rect r = rt.screenRect();
  EXPECT_FLOAT_EQ(r.width, 200);
  EXPECT_FLOAT_EQ(r.height, 100);
  EXPECT_FLOAT_EQ(r.x, 540 + 20 - 100);
  EXPECT_FLOAT_EQ(r.y, 960 - 40 - 50);
  // Stretched over the top half.
  rt.anchorMin = {0, 0.5f};
  rt.anchorMax = {1, 1};
  // With no extra size the rectangle equals its anchor area. Anchors count upwards and screen y
  // downwards, so 0.5 to 1 becomes y 0 to 960.
  rt.sizeDelta = {0, 0};
  rt.anchoredPosition = {0, 0};
  EXPECT_EQ(rt.screenRect(), (Rect{0, 0, 1080, 960}));
}

// Two behaviours make the same calls and both commands must read 90, so a turn left over from the
// first would show in the second.
TEST(GuiTest, PassRecordsBoxesWithRotationResetPerBehaviour) {
  struct Indicator : Behaviour {
    void OnGUI() override {
      Gui::rotateAroundPivot(90, {100, 100});
      Gui::box({100, 100, 20, 20}, "icon", "gooey");
      Gui::rotateAroundPivot(0, {100, 100});
    }
  };
  World world;
  world.createObject("a").addComponent<Indicator>();
  world.createObject("b").addComponent<Indicator>();
  world.runFrame(0.016f);
  Gui::runPass(world);
  ASSERT_EQ(Gui::commands().size(), 2u);
  for (auto& c : Gui::commands()) {
    EXPECT_NEAR(c.rotation(), 90, 1e-3) << "each OnGUI starts from an unrotated GUI";
    EXPECT_EQ(c.texture, "icon");
    EXPECT_EQ(c.style, "gooey");
    Vector2 p = c.apply({100, 100});
    EXPECT_NEAR(p.x, 100, 1e-3) << "the pivot stays put";
    Vector2 q = c.apply({110, 100});
    EXPECT_NEAR(q.x, 100, 1e-3);
    EXPECT_NEAR(q.y, 110, 1e-3) << "+90 turns clockwise on a y-down screen";
  }
}

}  // namespace
