/*
 * Checks which button lies under a screen point and how pointers hold it. The first part asks
 * UiHitTest directly, and the second presses through PointerInput, which uses the same screen
 * points. What is drawn on top decides the answer: canvas order first, then the order of siblings,
 * with images that take presses blocking what is below them. Neither path goes through the
 * window's event queue, so results can be read straight after a call.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/UiHitTest.h"
#include "engine/window/PointerInput.h"
#include "tests/render/CityScene.h"

using namespace engine;

namespace {

// The buttons are 400 wide with centres 210 to either side of x = 540. Left therefore covers 130
// to 530 and right 550 to 950, both from 860 to 1060 in y. The points used in the tests rely on
// these numbers.
class UiHitTestTest : public testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1080, 1920);
    canvas = &cityscene::canvas(world, "Canvas");
    // Two buttons side by side in the middle of a portrait screen (canvas scale 1).
    left = &cityscene::button(world, canvas->transform(), "Left", {0.5f, 0.5f}, {-210, 0}, {400, 200}, Color::white(), "L");
    right = &cityscene::button(world, canvas->transform(), "Right", {0.5f, 0.5f}, {210, 0}, {400, 200}, Color::white(), "R");
    world.runFrame(1.0f / 60.0f);
  }
  static Vector2 centreOf(Component& c) {
    Rect r = c.getComponent<RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  World world;
  Canvas* canvas = nullptr;
  Button* left = nullptr;
  Button* right = nullptr;
  // Called directly by the tests, so a press or release shows on the button without running a
  // frame.
  PointerInput pointers;
};

TEST_F(UiHitTestTest, FindsTheButtonUnderThePointAndNotTheOneBeside) {
  EXPECT_EQ(UiHitTest::buttonAt(world, centreOf(*left)), left);
  EXPECT_EQ(UiHitTest::buttonAt(world, centreOf(*right)), right);
  EXPECT_EQ(UiHitTest::buttonAt(world, {540, 960}), nullptr) << "the 20 unit gap between them";
  EXPECT_EQ(UiHitTest::buttonAt(world, {540, 200}), nullptr);
}

// The pointer stays with the button it went down on. Moving over the other one neither releases
// the first nor presses the second, and after the release no pointer is held.
TEST_F(UiHitTestTest, PressAtAPointHoldsThatButtonUntilRelease) {
  pointers.down(world, 1, centreOf(*right));
  EXPECT_TRUE(right->isPressed());
  EXPECT_FALSE(left->isPressed());
  for (int i = 0; i < 10; ++i) world.runFrame(1.0f / 60.0f);
  pointers.move(1, centreOf(*left));
  EXPECT_TRUE(right->isPressed()) << "held while the finger stays down, wherever it goes";
  EXPECT_FALSE(left->isPressed());
  pointers.up(1, centreOf(*right));
  EXPECT_FALSE(right->isPressed());
  EXPECT_EQ(pointers.heldCount(), 0u);
}

TEST_F(UiHitTestTest, TwoFingersHoldTwoButtons) {
  pointers.down(world, 1, centreOf(*left));
  pointers.down(world, 2, centreOf(*right));
  EXPECT_TRUE(left->isPressed());
  EXPECT_TRUE(right->isPressed());
  pointers.up(1, centreOf(*left));
  EXPECT_FALSE(left->isPressed());
  EXPECT_TRUE(right->isPressed());
}

// One way of making a button unavailable. The label becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores. The lambdas capture nothing, which lets
// them convert to a plain function pointer.
struct HiddenCase {
  const char* label;
  void (*hide)(Button&);
};

class HiddenButton : public UiHitTestTest, public testing::WithParamInterface<HiddenCase> {};

// Left is checked too, as a press on an unavailable button must not go to its neighbour.
TEST_P(HiddenButton, IsNotPressed) {
  GetParam().hide(*right);
  pointers.down(world, 1, centreOf(*right));
  EXPECT_FALSE(right->isPressed());
  EXPECT_FALSE(left->isPressed());
}

// The button's parent is the canvas itself, so the ParentInactive case switches off both buttons.
INSTANTIATE_TEST_SUITE_P(
    Ways, HiddenButton,
    testing::Values(HiddenCase{"Inactive", [](Button& b) { b.gameObject().setActive(false); }},
                    HiddenCase{"ParentInactive",
                               [](Button& b) { b.transform().parent()->gameObject().setActive(false); }},
                    HiddenCase{"NotInteractable", [](Button& b) { b.interactable = false; }},
                    HiddenCase{"Disabled", [](Button& b) { b.setEnabled(false); }}),
    [](const auto& name) { return std::string(name.param.label); });

// The panel is added after the buttons and covers the screen. Its image takes presses unless told
// otherwise, and the search then ends with no button instead of looking underneath.
TEST_F(UiHitTestTest, APanelOnTopBlocksTheButtonsBelow) {
  auto& panel = cityscene::uiElement(world, "PausePanel", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  panel.addComponent<Image>().color = {0, 0, 0, 0.6f};
  EXPECT_EQ(UiHitTest::buttonAt(world, centreOf(*right)), nullptr);
  panel.getComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(UiHitTest::buttonAt(world, centreOf(*right)), right) << "a panel that takes no presses lets them through";
}

// The text is laid over both buttons and is added after them, but text alone does not take
// presses.
TEST_F(UiHitTestTest, ALabelOverAButtonDoesNotBlockIt) {
  cityscene::label(world, canvas->transform(), "A long title", {0.5f, 0.5f}, {0, 0}, {1080, 600}, 80, Color::white());
  EXPECT_EQ(UiHitTest::buttonAt(world, centreOf(*right)), right);
}

TEST_F(UiHitTestTest, HigherSortingOrderCanvasIsOnTop) {
  Canvas& overlay = cityscene::canvas(world, "Overlay", 5);
  Button& over = cityscene::button(world, overlay.transform(), "Over", {0.5f, 0.5f}, {210, 0}, {300, 150}, Color::white(), "O");
  EXPECT_EQ(UiHitTest::buttonAt(world, centreOf(*right)), &over);
  // The overlay was above the first canvas with order 5 and drops below it with -1, so the same
  // point now finds the button on the first canvas.
  overlay.sortingOrder = -1;
  EXPECT_EQ(UiHitTest::buttonAt(world, centreOf(*right)), right);
}

// The later button reaches only 50 pixels from the shared centre. At 120 to the right the point is
// outside it but still within the 200 of the wider button below.
TEST_F(UiHitTestTest, LaterSiblingsAreAboveEarlierOnes) {
  Button& later = cityscene::button(world, canvas->transform(), "Later", {0.5f, 0.5f}, {210, 0}, {100, 100}, Color::white(), "X");
  EXPECT_EQ(UiHitTest::buttonAt(world, centreOf(*right)), &later);
  EXPECT_EQ(UiHitTest::buttonAt(world, centreOf(*right) + Vector2{120, 0}), right);
}

TEST_F(UiHitTestTest, AChildLabelPressesItsButton) {
  // The caption covers the button's middle; the press goes up to the button.
  Transform* caption = right->transform().getChild(0);
  // Guards the setup: without a caption in the way, the check below would pass without testing
  // anything.
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(UiHitTest::buttonAt(world, centreOf(*right)), right);
}

}  // namespace
