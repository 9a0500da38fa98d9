// The off-screen marker: its sizes from the screen, where the edge icon goes and how it is
// turned for objects on each side of the camera, and the switch between arrow and icon.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "game/player/ScreenIndicator.h"
#include "tests/level/LevelTestSupport.h"

using namespace engine;
using namespace leveltest;

namespace {

/// The smallest turn from a to b in degrees (180 and -180 are the same way).
float turnBetween(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

class CameraScreenIndicatorTest : public FreshLaunch {
 protected:
  // The yaw turns the camera about the vertical axis: 0 looks along +z, 90 along +x.
  Camera& mainCamera(Vector3 position = {}, float yaw = 0) {
    auto& go = world.createObject("Main Camera");
    go.setTag("MainCamera");
    go.transform().setPosition(position);
    go.transform().setEulerAngles({0, yaw, 0});
    return go.addComponent<Camera>();
  }
  /// A marked object with a drawn body (so it can be seen) and an arrow over it.
  ScreenIndicator& marked(Vector3 position) {
    auto& go = world.createObject("Enemy");
    go.transform().setPosition(position);
    go.addComponent<MeshRenderer>();
    arrow = &world.createObject("Enemy Arrow");
    // Arrow and icon are filled in after the component is added but before the first frame runs.
    auto& ind = go.addComponent<ScreenIndicator>();
    ind.Arrow = arrow;
    ind.icon = "arrow";
    return ind;
  }
  // Returns a copy of the commands, so a result that is kept stays valid when a later pass draws
  // again.
  std::vector<GuiDrawCommand> guiPass() {
    Gui::runPass(world);
    return Gui::commands();
  }

  World world;
  // Null until marked() has run; the world owns the object.
  GameObject* arrow = nullptr;
};

TEST_F(CameraScreenIndicatorTest, SizesComeFromTheScreen) {
  struct Case {
    int w, h;
    float scale;
    Vector2 range;
  };
  const Case cases[] = {{1080, 1920, 2, {450, 823}},
                        {1920, 1080, 3, {800, 463}},
                        {480, 800, 0, {200, 343}},
                        {1000, 500, 2, {417, 214.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    CaseLaunch launch(store);
    Screen::setSize(c.w, c.h);
    World w;
    auto& camGo = w.createObject("Main Camera");
    camGo.setTag("MainCamera");
    camGo.addComponent<Camera>();
    auto& ind = w.createObject("Marked").addComponent<ScreenIndicator>();
    EXPECT_FLOAT_EQ(ind.iconScale(), c.scale);
    w.runFrame(kFrame);
    EXPECT_FLOAT_EQ(ind.range().x, c.range.x);
    EXPECT_FLOAT_EQ(ind.range().y, c.range.y);
    EXPECT_EQ(ind.styleTextColor(), (Color{0, 0, 0, 0}));
  }
}

TEST_F(CameraScreenIndicatorTest, StartWritesWorkings) {
  mainCamera();
  marked({0, 0, 10});
  world.runFrame(kFrame);
  EXPECT_EQ(log.count("workings"), 1);
}

TEST_F(CameraScreenIndicatorTest, EdgeIconSitsOnTheSideOfTheObjectAndPointsAtIt) {
  struct Case {
    const char* where;
    Vector3 object;
    float yaw;
    Vector2 centre;
    float angle;
  };
  // 1080 x 1920: the middle is (540, 960) and the ellipse's half-extents (450, 823).
  const Case cases[] = {
      {"left", {-10, 0, 0}, 0, {90, 960}, -90},
      {"right", {10, 0, 0}, 0, {990, 960}, 90},
      {"above", {0, 10, 0}, 0, {540, 137}, 0},
      {"below", {0, -10, 0}, 0, {540, 1783}, 180},
      // Dead ahead or dead behind has no side: the icon goes to the bottom, pointing down.
      {"behind", {0, 0, -10}, 0, {540, 1783}, 180},
      {"dead ahead", {0, 0, 10}, 0, {540, 1783}, 180},
      {"behind, to the left", {-10, 0, -10}, 0, {90, 960}, -90},
      // The camera turned to face +x: +z is now on its left.
      {"left of a turned camera", {0, 0, 10}, 90, {90, 960}, -90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    CaseLaunch launch(store);
    World w;
    auto& camGo = w.createObject("Main Camera");
    camGo.setTag("MainCamera");
    camGo.transform().setEulerAngles({0, c.yaw, 0});
    camGo.addComponent<Camera>();
    auto& go = w.createObject("Marked");
    go.transform().setPosition(c.object);
    auto& ind = go.addComponent<ScreenIndicator>();
    w.runFrame(kFrame);
    Vector2 at;
    float angle = 0;
    ASSERT_TRUE(ind.edgePoint(c.object, at, angle));
    EXPECT_NEAR(at.x, c.centre.x, 0.01f);
    EXPECT_NEAR(at.y, c.centre.y, 0.01f);
    EXPECT_NEAR(turnBetween(angle, c.angle), 0, 0.01f) << angle;
  }
}

// The camera is turned by 30 degrees and the object is placed along the camera's own axes, so a
// mix-up of world and camera directions would show here.
TEST_F(CameraScreenIndicatorTest, EdgeIconAgreesWithTheCamerasOwnScreenPoints) {
  // An object just off the right of the view, a little high: the camera's projection puts it
  // right of and above the middle, and so must the icon.
  Camera& cam = mainCamera({0, 0, 0}, 30);
  auto& ind = marked({0, 0, 0});
  world.runFrame(kFrame);
  const Vector3 object = cam.transform().position() + cam.transform().forward() * 10 + cam.transform().right() * 12 +
                         cam.transform().up() * 3;
  const Vector3 projected = cam.worldToScreenPoint(object);
  // Guards the setup: if the object were inside the view, the comparison below would say little
  // about an edge icon.
  ASSERT_GT(projected.x, 1080) << "off the right edge";
  Vector2 at;
  float angle = 0;
  ASSERT_TRUE(ind.edgePoint(object, at, angle));
  EXPECT_GT(at.x, 540);
  EXPECT_LT(at.y, 960);
  EXPECT_LT(projected.y, 960);
  // Right of and above the middle means an angle between up (0) and right (90).
  EXPECT_GT(angle, 0);
  EXPECT_LT(angle, 90);
}

// Takes one object from in view to out of view and back, so both directions of the switch are
// covered. Arrow and icon exclude each other: while the arrow is active the GUI pass is empty.
TEST_F(CameraScreenIndicatorTest, ArrowWhileSeenIconWhileNot) {
  mainCamera();
  auto& ind = marked({0, 0, 10});
  world.runFrame(kFrame);
  EXPECT_TRUE(ind.onScreen());
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_TRUE(guiPass().empty());

  // Behind the camera and to its left, so the renderer is no longer seen and the icon belongs on
  // the left edge.
  ind.transform().setPosition({-30, 0, -10});
  world.runFrame(kFrame);
  EXPECT_FALSE(ind.onScreen());
  EXPECT_FALSE(arrow->activeSelf());
  auto drawn = guiPass();
  ASSERT_EQ(drawn.size(), 1u);
  const GuiDrawCommand& box = drawn[0];
  EXPECT_EQ(box.kind, GuiDrawCommand::Kind::Box);
  EXPECT_EQ(box.texture, "arrow");
  // At a width of 1080 the scale is 2, and the icon is 100 pixels on a side.
  EXPECT_FLOAT_EQ(box.rect.width, 100);
  EXPECT_FLOAT_EQ(box.rect.height, 100);
  // Drawn centred on the left edge point, turned to point left about that point.
  EXPECT_NEAR(box.rect.x + 50, 90, 0.01f);
  EXPECT_NEAR(box.rect.y + 50, 960, 0.01f);
  EXPECT_NEAR(box.rotation(), -90, 0.01f);
  const Vector2 centre = box.apply({90, 960});
  EXPECT_NEAR(centre.x, 90, 0.01f);
  EXPECT_NEAR(centre.y, 960, 0.01f);
  // The top lies 50 above the centre, 960 - 50 = 910. A turn of -90 about the centre swings it to
  // 50 left of it, 90 - 50 = 40, so the sign of the turn and its pivot are both checked.
  const Vector2 tip = box.apply({90, 910});  // the icon's top, before turning
  EXPECT_NEAR(tip.x, 40, 0.01f);
  EXPECT_NEAR(tip.y, 960, 0.01f);

  ind.transform().setPosition({0, 0, 10});
  world.runFrame(kFrame);
  EXPECT_TRUE(ind.onScreen());
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_TRUE(guiPass().empty());
}

// Calls OnGUI by hand inside a pass instead of using runPass, so that another box can be drawn
// straight after it. A turn left in place would carry over to that second box, changing its
// rotation and moving its centre.
TEST_F(CameraScreenIndicatorTest, TheTurnIsUndoneForWhatTheSameBehaviourDrawsNext) {
  mainCamera();
  auto& ind = marked({30, 0, 0});
  world.runFrame(kFrame);
  Gui::beginPass();
  ind.OnGUI();
  Gui::box({0, 0, 10, 10}, "");
  ASSERT_EQ(Gui::commands().size(), 2u);
  EXPECT_NEAR(Gui::commands()[0].rotation(), 90, 0.01f);
  EXPECT_NEAR(Gui::commands()[1].rotation(), 0, 0.01f);
  EXPECT_NEAR(Gui::commands()[1].apply({5, 5}).x, 5, 0.01f);
}

TEST_F(CameraScreenIndicatorTest, NarrowScreenDrawsAnEmptyIcon) {
  CaseLaunch launch(store);
  Screen::setSize(480, 800);
  World w;
  auto& camGo = w.createObject("Main Camera");
  camGo.setTag("MainCamera");
  camGo.addComponent<Camera>();
  auto& go = w.createObject("Marked");
  go.transform().setPosition({0, 0, -10});
  go.addComponent<MeshRenderer>();
  go.addComponent<ScreenIndicator>();
  w.runFrame(kFrame);
  Gui::runPass(w);
  ASSERT_EQ(Gui::commands().size(), 1u);
  EXPECT_FLOAT_EQ(Gui::commands()[0].rect.width, 0);
  EXPECT_FLOAT_EQ(Gui::commands()[0].rect.height, 0);
}

// The style's text colour is what the box is drawn with, not only a value kept aside.
TEST_F(CameraScreenIndicatorTest, TheBoxIsDrawnInTheStylesClearTextColour) {
  mainCamera();
  auto& ind = marked({-30, 0, -10});
  ind.gooey = "box";
  world.runFrame(kFrame);
  auto drawn = guiPass();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].style, "box");
  EXPECT_EQ(drawn[0].textColor, (Color{0, 0, 0, 0}));
}

// On a phone the screen's edges hold the thumbs' buttons: with a safe frame the icon keeps inside
// it, whole, in every direction, and still sits on the object's side.
TEST_F(CameraScreenIndicatorTest, ASafeFrameKeepsTheWholeIconInsideIt) {
  mainCamera();
  auto& canvasGo = world.createObject("Canvas");
  canvasGo.addComponent<RectTransform>();
  canvasGo.addComponent<Canvas>();
  auto& frameGo = world.createObject("Frame");
  frameGo.transform().setParent(&canvasGo.transform(), false);
  auto& frameRt = frameGo.addComponent<RectTransform>();
  frameRt.anchorMin = frameRt.anchorMax = {0.5f, 0.5f};
  frameRt.anchoredPosition = {-100, 50};
  frameRt.sizeDelta = {700, 500};
  auto& ind = marked({0, 0, -10});
  world.runFrame(kFrame);
  const Rect frame = frameRt.screenRect();
  ASSERT_GT(frame.width, 0);
  ind.safeFrame = &frameGo;
  for (int step = 0; step < 16; ++step) {
    const float a = static_cast<float>(step) * 22.5f * kDeg2Rad;
    const Vector3 where{30 * std::sin(a), 30 * std::cos(a), -1};
    SCOPED_TRACE(step);
    ind.transform().setPosition(where);
    world.runFrame(kFrame);
    auto drawn = guiPass();
    ASSERT_EQ(drawn.size(), 1u);
    const Rect box = drawn[0].rect;
    EXPECT_GE(box.x, frame.x - 0.01f);
    EXPECT_GE(box.y, frame.y - 0.01f);
    EXPECT_LE(box.x + box.width, frame.x + frame.width + 0.01f);
    EXPECT_LE(box.y + box.height, frame.y + frame.height + 0.01f);
    const float cx = box.x + box.width / 2 - (frame.x + frame.width / 2);
    if (std::fabs(where.x) > 1) {
      EXPECT_EQ(cx > 0, where.x > 0) << "on the object's side";
    }
  }
  // Switched off, the frame is the whole screen's again.
  frameGo.setActive(false);
  ind.transform().setPosition({-30, 0, -1});
  world.runFrame(kFrame);
  auto drawn = guiPass();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].rect.x + drawn[0].rect.width / 2, 90, 0.01f);
}

// The object is marked and sits behind the origin, but with no camera edgePoint returns false and
// the GUI pass stays empty.
TEST_F(CameraScreenIndicatorTest, WithoutAMainCameraNothingIsDrawn) {
  auto& ind = marked({0, 0, -10});
  world.runFrame(kFrame);
  Vector2 at;
  float angle = 0;
  EXPECT_FALSE(ind.edgePoint({0, 0, -10}, at, angle));
  EXPECT_TRUE(guiPass().empty());
}

}  // namespace
