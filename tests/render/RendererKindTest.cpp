/*
 * Shows that a renderer class defined outside the engine takes part in drawing through its two
 * overrides alone. The builder culls by worldBounds and the object's layer, then lets appendDraws
 * put triangles into the list itself. The tests place beacons through one helper and read the
 * additive list, which nothing else here fills.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderScene.h"
#include "tests/render/CityScene.h"

using namespace engine;

namespace {

// A kind of renderer the engine has never heard of: a glowing marker, one additive quad.
class Beacon : public Renderer {
 public:
  float size = 0.5f;
  void worldBounds(Vector3& centre, float& radius) const override {
    centre = transform().position();
    radius = size;
  }
  void appendDraws(DrawList& out, const Camera&) const override {
    // The two vectors are half sides along world x and y, so the quad is twice size across and
    // does not turn with the camera.
    appendQuad(out.additive, transform().position(), {size, 0, 0}, {0, size, 0}, {1, 0.8f, 0.2f, 1});
  }
};

}  // namespace

// Stands outside the unnamed namespace, which is closed above and opened again below.
SC_COMPONENT(Beacon) { t.field("size", &Beacon::size); }

namespace {

class RendererKindTest : public testing::Test {
 protected:
  void SetUp() override { Screen::setSize(1080, 1920); }
  Beacon& beacon(Vector3 at) {
    auto& go = world.createObject("Beacon");
    go.transform().setPosition(at);
    return go.addComponent<Beacon>();
  }
  DrawList build(const Camera& cam) {
    DrawList list;
    DrawListBuilder::build(cam, world.service<RenderScene>(), list);
    return list;
  }
  World world;
};

TEST_F(RendererKindTest, ANewKindDrawsItselfBesideTheBuiltInOnes) {
  Camera& cam = cityscene::mainCamera(world, {0, 1, -6}, {0, 1, 0});
  beacon({0, 1, 0});
  cityscene::shape(world, "Box", PrimitiveMesh::Box, {1, 0.5f, 0}, Vector3::one(), Color::white());
  DrawList list = build(cam);
  ASSERT_EQ(list.additive.size(), 6u) << "one quad";
  // The quad is centred at (0, 1, 0) with half sides of 0.5: its first vertex is at x = 0 - 0.5,
  // its third at y = 1 + 0.5.
  EXPECT_FLOAT_EQ(list.additive[0].position.x, -0.5f);
  EXPECT_FLOAT_EQ(list.additive[2].position.y, 1.5f);
  EXPECT_EQ(list.opaque[static_cast<size_t>(PrimitiveMesh::Box)].size(), 1u) << "the box still batches with its kind";
}

TEST_F(RendererKindTest, ANewKindIsCulledByItsBoundsAndItsLayer) {
  Camera& cam = cityscene::mainCamera(world, {0, 1, -6}, {0, 1, 0});
  beacon({0, 1, -20});  // behind the camera
  Beacon& hidden = beacon({0, 1, 0});
  // In full view, so the layer mask is the one thing that hides this beacon; the other is on a
  // visible layer and falls to its bounds.
  hidden.gameObject().setLayer(5);
  cam.cullingMask = ~(1 << 5);
  EXPECT_TRUE(build(cam).additive.empty());
}

}  // namespace
