#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderScene.h"
#include "engine/render/StaticBatches.h"
#include "tests/render/CityScene.h"

using namespace engine;

namespace {

class StaticBatchesTest : public testing::Test {
 protected:
  void SetUp() override { Screen::setSize(1080, 1920); }
  MeshRenderer& box(Vector3 p, Color c = Color::white()) {
    return cityscene::shape(world, "Box", PrimitiveMesh::Box, p, Vector3::one(), c);
  }
  void settle(int passes = StaticBatches::kSettleFrames) {
    for (int i = 0; i < passes; ++i) batches.update(world.service<RenderScene>());
  }
  uint64_t versionOfOnlyBatch() const {
    EXPECT_EQ(batches.batches().size(), 1u);
    return batches.batches().empty() ? 0 : batches.batches().begin()->second.version;
  }
  World world;
  StaticBatches batches;
};

TEST_F(StaticBatchesTest, ShapesThatStandStillJoinOneBatchPerPatch) {
  MeshRenderer& a = box({1, 0, 1});
  box({5, 0, 3});
  box({200, 0, 0});  // another patch of ground
  settle(StaticBatches::kSettleFrames - 1);
  EXPECT_FALSE(batches.isBaked(a)) << "not settled yet";
  EXPECT_TRUE(batches.batches().empty());
  settle(1);
  EXPECT_TRUE(batches.isBaked(a));
  EXPECT_EQ(batches.batches().size(), 2u);
  EXPECT_EQ(batches.bakedCount(), 3u);
  const auto& first = batches.batches().at({0, 0, 0});
  EXPECT_EQ(first.members.size(), 2u);
  EXPECT_EQ(first.geometry.vertices.size(), 2 * MeshBuilder::box().vertices.size());
}

TEST_F(StaticBatchesTest, BakedGeometryIsWhereTheShapeIs) {
  MeshRenderer& r = box({10, 0, 0}, {0.2f, 0.4f, 0.6f, 1});
  r.transform().setLocalScale({2, 4, 2});
  r.setTexture(SurfaceTexture::Windows);
  settle();
  const BakedGeometry& g = batches.batches().begin()->second.geometry;
  float lo = 1e9f, hi = -1e9f;
  for (const BakedVertex& v : g.vertices) {
    lo = std::min(lo, v.position.x);
    hi = std::max(hi, v.position.x);
    EXPECT_EQ(v.size, (Vector3{2, 4, 2}));
    EXPECT_FLOAT_EQ(v.color[2], 0.6f);
    EXPECT_FLOAT_EQ(v.surface, static_cast<float>(SurfaceTexture::Windows));
  }
  EXPECT_FLOAT_EQ(lo, 9);
  EXPECT_FLOAT_EQ(hi, 11);
}

TEST_F(StaticBatchesTest, AShapeThatMovesLeavesItsBatchUntilItSettlesAgain) {
  MeshRenderer& mover = box({1, 0, 1});
  box({3, 0, 1});
  settle();
  uint64_t before = versionOfOnlyBatch();
  mover.transform().setPosition({2, 0, 2});
  settle(1);
  EXPECT_FALSE(batches.isBaked(mover));
  EXPECT_NE(versionOfOnlyBatch(), before) << "rebuilt without it";
  EXPECT_EQ(batches.bakedCount(), 1u);
  settle();
  EXPECT_TRUE(batches.isBaked(mover));
  EXPECT_EQ(batches.bakedCount(), 2u);
}

TEST_F(StaticBatchesTest, NothingChangingRebuildsNothing) {
  box({1, 0, 1});
  settle();
  uint64_t v = versionOfOnlyBatch();
  settle(100);
  EXPECT_EQ(versionOfOnlyBatch(), v);
}

TEST_F(StaticBatchesTest, ColourChangeAndDestructionAreSeen) {
  MeshRenderer& a = box({1, 0, 1});
  MeshRenderer& b = box({2, 0, 1});
  settle();
  a.setColor(Color::red());
  settle(1);
  EXPECT_FALSE(batches.isBaked(a));
  world.destroyImmediate(b.gameObject());
  settle(1);
  EXPECT_TRUE(batches.batches().empty()) << "the emptied batch goes";
  // A new shape on the same spot is new: it waits to settle like any other.
  MeshRenderer& c = box({2, 0, 1});
  settle(1);
  EXPECT_FALSE(batches.isBaked(c));
}

TEST_F(StaticBatchesTest, GlassAndOtherLayersKeepApart) {
  MeshRenderer& glass = box({1, 0, 1}, {1, 1, 1, 0.5f});
  MeshRenderer& marker = box({2, 0, 1});
  marker.gameObject().setLayer(8);
  box({3, 0, 1});
  settle();
  EXPECT_FALSE(batches.isBaked(glass)) << "see-through shapes are drawn after the solid ones";
  EXPECT_EQ(batches.batches().size(), 2u);
  EXPECT_EQ(batches.batches().at({0, 0, 8}).layer, 8);
}

TEST_F(StaticBatchesTest, DrawListLeavesBakedShapesToTheirBatch) {
  Camera& cam = cityscene::mainCamera(world, {0, 2, -20}, {0, 2, 0});
  box({0, 1, 0});
  box({1, 1, 0});
  settle();
  MeshRenderer& moving = box({2, 1, 0});
  DrawList list;
  DrawListBuilder::build(cam, world.service<RenderScene>(), list, &batches);
  EXPECT_EQ(list.instanceCount(), 1u);
  DrawListBuilder::build(cam, world.service<RenderScene>(), list);
  EXPECT_EQ(list.instanceCount(), 3u) << "without batches everything is instanced";
  (void)moving;
}

// A street-level camera at the origin looking along +x; one patch ahead, one behind, and a
// road through both (wider than a patch, so it is baked on its own).
class BatchCullingTest : public StaticBatchesTest {
 protected:
  void SetUp() override {
    StaticBatchesTest::SetUp();
    auto& go = world.createObject("Camera");
    go.transform().setPosition({0, 2, 10});
    go.transform().setEulerAngles({0, 90, 0});
    camera = &go.addComponent<Camera>();
    camera->farClipPlane = 600;
    ahead = &box({100, 0, 10});
    behind = &cityscene::shape(world, "Tower", PrimitiveMesh::Box, {-8, 20, 10}, {9, 40, 9}, Color::white());
    cityscene::shape(world, "Road", PrimitiveMesh::Box, {0, 0, 10}, {400, 0.04f, 8}, Color::white());
    settle();
  }
  std::vector<Vector3> visibleCentres() {
    std::vector<const StaticBatches::Batch*> seen;
    batches.visibleTo(*camera, seen);
    std::vector<Vector3> out;
    for (auto* b : seen) out.push_back(b->centre);
    return out;
  }
  Camera* camera = nullptr;
  MeshRenderer* ahead = nullptr;
  MeshRenderer* behind = nullptr;
};

TEST_F(BatchCullingTest, APatchBehindTheCameraIsNotDrawnOneAheadIs) {
  ASSERT_EQ(batches.batches().size(), 3u);
  ASSERT_TRUE(batches.batches().count({StaticBatches::kWideCell, StaticBatches::kWideCell, 0})) << "the road";
  std::vector<Vector3> seen = visibleCentres();
  ASSERT_EQ(seen.size(), 2u) << "the patch ahead and the road";
  bool aheadSeen = false, behindSeen = false;
  for (Vector3 c : seen) {
    aheadSeen |= (c - Vector3{100, 0, 10}).magnitude() < 1;
    behindSeen |= std::fabs(c.x + 8) < 5 && std::fabs(c.z - 10) < 5;
  }
  EXPECT_TRUE(aheadSeen);
  EXPECT_FALSE(behindSeen) << "a tower just behind the eye, whose bounding sphere would reach past it";
}

TEST_F(BatchCullingTest, TurningAroundSwapsWhichPatchIsDrawn) {
  camera->transform().setEulerAngles({0, -90, 0});
  std::vector<Vector3> seen = visibleCentres();
  ASSERT_EQ(seen.size(), 2u);
  for (Vector3 c : seen) EXPECT_GT((c - Vector3{100, 0, 10}).magnitude(), 1) << "the patch now behind is left out";
}

TEST_F(BatchCullingTest, ALayerTheCameraDoesNotDrawIsLeftOut) {
  camera->cullingMask = ~1;  // every layer but the default one
  EXPECT_TRUE(visibleCentres().empty());
}

}  // namespace
