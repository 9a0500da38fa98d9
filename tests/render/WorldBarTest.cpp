// Bars floating over objects in the scene: the filled part's size and place, facing the camera.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderScene.h"
#include "engine/render/WorldBar.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/render/CityScene.h"

using namespace engine;

namespace {

struct FillCase {
  const char* what;
  float fill;
  float width;        // of the filled part
  float centreShift;  // of the filled part along the camera's right
};

TEST(WorldBarFillTest, FilledPartGrowsFromTheLeftEnd) {
  const FillCase cases[] = {
      {"full", 1, 2, 0},   {"half", 0.5f, 1, -0.5f},      {"a quarter", 0.25f, 0.5f, -0.75f},
      {"empty", 0, 0, -1}, {"below empty", -0.4f, 0, -1}, {"above full", 1.7f, 2, 0},
  };
  const Vector3 centre{3, 2, 1}, right{0, 0, 1};  // a camera looking along -x
  for (const FillCase& c : cases) {
    WorldBarFill f = WorldBar::fillOf(centre, right, 2, c.fill);
    EXPECT_NEAR(f.width, c.width, 1e-6f) << c.what;
    EXPECT_NEAR(Vector3::distance(f.centre, centre + right * c.centreShift), 0, 1e-6f) << c.what;
    EXPECT_NEAR(Vector3::distance(f.centre - right * (f.width * 0.5f), centre - right), 0, 1e-6f)
        << c.what << ": the left end stays put";
  }
}

class WorldBarTest : public testing::Test {
 protected:
  void SetUp() override { Screen::setSize(1080, 1920); }
  /// A bar of width 1 at `at` showing a filled image on the same object.
  WorldBar& bar(Vector3 at, float fill) {
    auto& go = world.createDormant("Bar");
    go.transform().setPosition(at);
    Image& image = go.addComponent<Image>();
    image.type = ImageType::Filled;
    image.color = {1, 0, 0, 1};
    image.fillAmount = fill;
    WorldBar& b = go.addComponent<WorldBar>();
    b.width = 1;
    b.height = 0.2f;
    b.border = 0.05f;
    world.wake(go);
    return b;
  }
  DrawList build(const Camera& cam) {
    DrawList list;
    DrawListBuilder::build(cam, world.service<RenderScene>(), list);
    return list;
  }
  static float minAlong(const DrawList& l, size_t first, Vector3 axis) {
    float m = 1e9f;
    for (size_t i = first; i < first + 6; ++i) m = std::min(m, Vector3::dot(l.blended[i].position, axis));
    return m;
  }
  static float maxAlong(const DrawList& l, size_t first, Vector3 axis) {
    float m = -1e9f;
    for (size_t i = first; i < first + 6; ++i) m = std::max(m, Vector3::dot(l.blended[i].position, axis));
    return m;
  }
  World world;
};

TEST_F(WorldBarTest, BackingThenFillFacingTheCamera) {
  Camera& cam = cityscene::mainCamera(world, {0, 2, -6}, {0, 2, 0});
  bar({0, 2, 0}, 0.5f);
  DrawList list = build(cam);
  ASSERT_EQ(list.blended.size(), 12u) << "two flat quads";
  const Vector3 right = cam.transform().right(), up = cam.transform().up();
  // The backing: the bar plus its border, centred on the object.
  EXPECT_NEAR(minAlong(list, 0, right), -0.55f, 1e-4f);
  EXPECT_NEAR(maxAlong(list, 0, right), 0.55f, 1e-4f);
  EXPECT_NEAR(maxAlong(list, 0, up) - minAlong(list, 0, up), 0.3f, 1e-4f);
  // The fill: the left half of the bar, in the image's colour, never a round blob.
  EXPECT_NEAR(minAlong(list, 6, right), -0.5f, 1e-4f);
  EXPECT_NEAR(maxAlong(list, 6, right), 0, 1e-4f);
  EXPECT_NEAR(maxAlong(list, 6, up) - minAlong(list, 6, up), 0.2f, 1e-4f);
  EXPECT_EQ(list.blended[6].color, (Color{1, 0, 0, 1}));
  for (const EffectVertex& v : list.blended) {
    EXPECT_LT(v.uv.x, 0) << "flat, not faded";
    EXPECT_NEAR(Vector3::dot(v.position - Vector3{0, 2, 0}, cam.transform().forward()), 0, 1e-4f) << "faces the camera";
  }
}

TEST_F(WorldBarTest, TurnsWithTheCamera) {
  // Seen from the side, the bar lies across the new view and its left end follows the camera's left.
  Camera& cam = cityscene::mainCamera(world, {6, 2, 0}, {0, 2, 0});
  bar({0, 2, 0}, 0.25f);
  DrawList list = build(cam);
  ASSERT_EQ(list.blended.size(), 12u);
  const Vector3 right = cam.transform().right();
  EXPECT_GT(std::abs(right.z), 0.99f);
  EXPECT_NEAR(minAlong(list, 6, right), -0.5f, 1e-4f);
  EXPECT_NEAR(maxAlong(list, 6, right), -0.25f, 1e-4f);
}

TEST_F(WorldBarTest, EmptyOrHiddenImageLeavesOnlyTheBacking) {
  Camera& cam = cityscene::mainCamera(world, {0, 2, -6}, {0, 2, 0});
  bar({0, 2, 0}, 0);
  EXPECT_EQ(build(cam).blended.size(), 6u) << "empty";
  world.destroyImmediate(*world.find("Bar"));
  WorldBar& hidden = bar({0, 2, 0}, 1);
  hidden.gameObject().getComponent<Image>()->setEnabled(false);
  EXPECT_EQ(build(cam).blended.size(), 6u) << "image switched off";
}

TEST_F(WorldBarTest, FollowsItsObjectAndIsCulledBehindTheCamera) {
  Camera& cam = cityscene::mainCamera(world, {0, 2, -6}, {0, 2, 0});
  WorldBar& b = bar({0, 2, 0}, 1);
  b.transform().setPosition({1, 3, 0});
  DrawList list = build(cam);
  ASSERT_EQ(list.blended.size(), 12u);
  EXPECT_NEAR(minAlong(list, 6, cam.transform().right()) + maxAlong(list, 6, cam.transform().right()),
              2 * Vector3::dot({1, 3, 0}, cam.transform().right()), 1e-4f);
  b.transform().setPosition({0, 2, -20});
  EXPECT_TRUE(build(cam).blended.empty());
}

}  // namespace
