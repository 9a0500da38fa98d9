#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

class VisibilityProbe : public Behaviour {
 public:
  std::vector<std::string> calls;
  void OnBecameVisible() override { calls.push_back("visible"); }
  void OnBecameInvisible() override { calls.push_back("invisible"); }
};

class VisibilityTest : public testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1080, 1920);
    auto& camGo = world.createObject("Main Camera");
    camGo.setTag("MainCamera");
    camera = &camGo.addComponent<Camera>();
    auto& go = world.createObject("marker");
    go.transform().setPosition({0, 0, 10});
    renderer = &go.addComponent<MeshRenderer>();
    probe = &go.addComponent<VisibilityProbe>();
  }
  void frame() { world.runFrame(1.0f / 60.0f); }
  /// A street of 63 boxes ahead of the camera, run until everything standing still (the marker
  /// too, unless it moves) has settled into the scene's tree.
  RenderScene& settleAStreetOfBoxes() {
    for (int i = 0; i < 63; ++i) {
      auto& go = world.createObject("box");
      go.transform().setPosition({static_cast<float>(i % 9) * 2 - 8, 0, 20.0f + static_cast<float>(i / 9) * 3});
      go.addComponent<MeshRenderer>();
    }
    for (int i = 0; i <= RenderScene::kSettleFrames + 1; ++i) frame();
    return world.service<RenderScene>();
  }

  World world;
  Camera* camera = nullptr;
  MeshRenderer* renderer = nullptr;
  VisibilityProbe* probe = nullptr;
};

TEST_F(VisibilityTest, NotVisibleBeforeTheFirstPass) {
  EXPECT_FALSE(renderer->isVisible());
  frame();
  EXPECT_TRUE(renderer->isVisible());
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"visible"}));
}

TEST_F(VisibilityTest, LeavingAndEnteringTheViewCallsOnceEach) {
  frame();
  renderer->transform().setPosition({0, 0, -10});
  frame();
  // A second frame out of view must not add another "invisible" to the log.
  frame();
  EXPECT_FALSE(renderer->isVisible());
  renderer->transform().setPosition({0, 0, 10});
  frame();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"visible", "invisible", "visible"}));
}

TEST_F(VisibilityTest, AnyCameraCounts) {
  renderer->transform().setPosition({0, 0, -10});
  auto& back = world.createObject("rear view");
  // Half a turn about y makes this camera look along -z, where the marker now is.
  back.transform().setEulerAngles({0, 180, 0});
  back.addComponent<Camera>();
  frame();
  EXPECT_TRUE(renderer->isVisible());
  back.setActive(false);
  frame();
  EXPECT_FALSE(renderer->isVisible());
}

// Bounds are kept between passes, so they must follow a moving parent and a changed shape.
TEST_F(VisibilityTest, BoundsFollowAMovingParentAndAChangedShape) {
  auto& parent = world.createObject("lift");
  renderer->transform().setParent(&parent.transform());
  frame();
  EXPECT_TRUE(renderer->isVisible());
  parent.transform().setPosition({0, 0, -20});
  frame();
  EXPECT_FALSE(renderer->isVisible());
  parent.transform().setPosition({0, 0, 0});
  renderer->transform().setPosition({0, 0, -3});  // just behind the eye: a box is out of view...
  frame();
  EXPECT_FALSE(renderer->isVisible());
  renderer->setMesh(PrimitiveMesh::Plane);  // ...a wide plane reaches in front of it
  frame();
  EXPECT_TRUE(renderer->isVisible());
}

TEST_F(VisibilityTest, CullingMaskHidesLayers) {
  renderer->gameObject().setLayer(5);
  // Clears bit 5 alone, so the marker is in view but its layer isn't drawn; never having been
  // seen, it gets no "invisible" call either.
  camera->cullingMask = ~(1 << 5);
  frame();
  EXPECT_FALSE(renderer->isVisible());
  EXPECT_TRUE(probe->calls.empty());
}

TEST_F(VisibilityTest, ACallbackMayDestroyAnotherRenderer) {
  auto& other = world.createObject("other");
  other.transform().setPosition({1, 0, 10});
  other.addComponent<MeshRenderer>();
  // Destroys its victim from inside the callback. Both objects are in view, so the victim's
  // renderer goes away during the very frame in which it would be seen; clearing victim keeps a
  // later call from destroying it twice.
  struct Destroyer : VisibilityProbe {
    GameObject* victim = nullptr;
    void OnBecameVisible() override {
      if (victim) gameObject().world().destroyImmediate(*victim);
      victim = nullptr;
    }
  };
  auto& d = renderer->gameObject().addComponent<Destroyer>();
  d.victim = &other;
  frame();
  EXPECT_TRUE(renderer->isVisible());
  EXPECT_EQ(world.findService<RenderScene>()->renderers().size(), 1u);
}

// Shapes that stood still long enough live in the scene's tree and are not measured again each
// pass: whatever later changes a settled shape's answer must still reach it, at once.
struct SettledChange {
  const char* name;
  bool visibleBefore;
  void (*change)(MeshRenderer& shape, GameObject& parent, Camera& camera);
};

class SettledShapeTest : public VisibilityTest, public testing::WithParamInterface<SettledChange> {};

TEST_P(SettledShapeTest, ItsAnswerFollowsTheChange) {
  // The marker hangs under a parent, as a building's parts do, with a street of boxes ahead
  // that joins a frame later: the scene builds its tree once a crowd has stood still.
  auto& parent = world.createObject("building");
  renderer->transform().setParent(&parent.transform());
  camera->cullingMask = ~(1 << 5);
  if (!GetParam().visibleBefore) renderer->transform().setPosition({0, 0, -3});  // just behind the eye
  frame();
  RenderScene& scene = settleAStreetOfBoxes();
  ASSERT_EQ(scene.settledCount(), 64u) << "the marker is not in the tree: the case proves nothing";
  ASSERT_EQ(renderer->isVisible(), GetParam().visibleBefore);
  probe->calls.clear();
  GetParam().change(*renderer, parent, *camera);
  frame();
  EXPECT_EQ(renderer->isVisible(), !GetParam().visibleBefore);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{GetParam().visibleBefore ? "invisible" : "visible"}));
  EXPECT_EQ(scene.settledCount(), 63u) << "the changed shape is measured on its own until it settles again";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SettledShapeTest,
    testing::Values(SettledChange{"ParentMoves", true,
                                  [](MeshRenderer&, GameObject& parent, Camera&) {
                                    parent.transform().setPosition({0, 0, -30});
                                  }},
                    SettledChange{"ItMoves", true,
                                  [](MeshRenderer& shape, GameObject&, Camera&) {
                                    shape.transform().setPosition({0, 0, -10});
                                  }},
                    SettledChange{"LayerTheCameraLeavesOut", true,
                                  [](MeshRenderer& shape, GameObject&, Camera&) { shape.gameObject().setLayer(5); }},
                    SettledChange{
                        "WiderShape", false,
                        [](MeshRenderer& shape, GameObject&, Camera&) { shape.setMesh(PrimitiveMesh::Plane); }},
                    SettledChange{"ItGrows", false,
                                  [](MeshRenderer& shape, GameObject&, Camera&) {
                                    shape.transform().setLocalScale({8, 8, 8});
                                  }}),
    [](const testing::TestParamInfo<SettledChange>& change) { return std::string(change.param.name); });

// A look change that leaves the shape's sphere alone keeps it where it is.
TEST_F(VisibilityTest, ASettledShapeKeepsItsPlaceForAColourOrTheSameLayer) {
  RenderScene& scene = settleAStreetOfBoxes();
  ASSERT_EQ(scene.settledCount(), 64u);
  const uint32_t look = renderer->lookVersion();
  renderer->setColor(Color::red());
  renderer->setMesh(renderer->mesh());
  renderer->gameObject().setLayer(renderer->gameObject().layer());
  frame();
  EXPECT_EQ(scene.settledCount(), 64u);
  EXPECT_EQ(renderer->lookVersion(), look + 1) << "only the colour changed";
  EXPECT_TRUE(renderer->isVisible());
}

// A shape that comes to rest after the city's tree was built joins the settled ones within a
// couple of settling times, and still answers for its moves.
TEST_F(VisibilityTest, AShapeThatSettlesLateJoinsTheSettledOnes) {
  RenderScene& scene = settleAStreetOfBoxes();
  ASSERT_EQ(scene.settledCount(), 64u);
  auto& late = world.createObject("parked");
  late.transform().setPosition({0, 0, 12});
  auto& lateProbe = late.addComponent<VisibilityProbe>();
  auto& lateShape = late.addComponent<MeshRenderer>();
  for (int i = 0; i <= 2 * RenderScene::kSettleFrames + 1; ++i) frame();
  EXPECT_EQ(scene.settledCount(), 65u);
  EXPECT_EQ(scene.movingCount(), 0u);
  EXPECT_TRUE(lateShape.isVisible());
  late.transform().setPosition({0, 0, -12});
  frame();
  EXPECT_FALSE(lateShape.isVisible());
  EXPECT_EQ(lateProbe.calls, (std::vector<std::string>{"visible", "invisible"}));
}

}  // namespace
