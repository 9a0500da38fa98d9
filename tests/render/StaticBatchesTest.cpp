#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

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
  r.texture = SurfaceTexture::Windows;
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
  a.color = Color::red();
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
// road through both (longer than a patch, so it is cut into pieces).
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
  bool drawn(const MeshRenderer* r) {
    std::vector<const StaticBatches::Batch*> seen;
    batches.visibleTo(*camera, seen);
    for (auto* b : seen)
      if (std::find(b->members.begin(), b->members.end(), r) != b->members.end()) return true;
    return false;
  }
  Camera* camera = nullptr;
  MeshRenderer* ahead = nullptr;
  MeshRenderer* behind = nullptr;
};

TEST_F(BatchCullingTest, APatchBehindTheCameraIsNotDrawnOneAheadIs) {
  ASSERT_TRUE(batches.isBaked(*ahead));
  ASSERT_TRUE(batches.isBaked(*behind));
  EXPECT_TRUE(drawn(ahead));
  EXPECT_FALSE(drawn(behind)) << "a tower just behind the eye, whose bounding sphere would reach past it";
}

TEST_F(BatchCullingTest, TurningAroundSwapsWhichPatchIsDrawn) {
  camera->transform().setEulerAngles({0, -90, 0});
  EXPECT_FALSE(drawn(ahead)) << "the patch now behind is left out";
  EXPECT_TRUE(drawn(behind));
}

TEST_F(BatchCullingTest, ALayerTheCameraDoesNotDrawIsLeftOut) {
  camera->cullingMask = ~1;  // every layer but the default one
  std::vector<const StaticBatches::Batch*> seen;
  batches.visibleTo(*camera, seen);
  EXPECT_TRUE(seen.empty());
}

// A road 360 m long (the longest of the bench city), lying along its own z at a given yaw.
struct LongRoad {
  const char* name;
  float yaw;
};

class LongRoadTest : public StaticBatchesTest, public testing::WithParamInterface<LongRoad> {
 protected:
  static constexpr float kLength = 360;
  void SetUp() override {
    StaticBatchesTest::SetUp();
    road = &cityscene::shape(world, "Road", PrimitiveMesh::Box, {30, 0.02f, -20}, {8, 0.04f, kLength},
                             {0.22f, 0.22f, 0.24f, 1}, SurfaceTexture::Road);
    road->transform().setEulerAngles({0, GetParam().yaw, 0});
    settle();
    along = road->transform().forward();
    start = road->transform().position() - along * (kLength / 2);
  }
  MeshRenderer* road = nullptr;
  Vector3 along, start;
};

TEST_P(LongRoadTest, IsCutIntoPatchSizedPiecesWhoseSurfaceRunsOn) {
  ASSERT_TRUE(batches.isBaked(*road));
  EXPECT_FALSE(batches.batches().count({StaticBatches::kWideCell, StaticBatches::kWideCell, 0}));
  EXPECT_GE(batches.batches().size(), static_cast<size_t>(kLength / StaticBatches::kCellSize));
  std::vector<float> cuts;
  size_t endCapCorners = 0;
  for (const auto& [key, batch] : batches.batches()) {
    const auto& vs = batch.geometry.vertices;
    for (size_t i = 0; i < vs.size(); ++i) {
      const BakedVertex& v = vs[i];
      EXPECT_NEAR(v.size.z, kLength, 1e-3f) << "every piece is painted as the whole road";
      EXPECT_NEAR(v.size.x, 8, 1e-4f);
      // The surface coordinate is the distance from the road's start, in every piece.
      EXPECT_NEAR(v.local.z, Vector3::dot(v.position - start, along), 1e-2f);
      if (v.faceNormal.z != 0) ++endCapCorners;
      // Each piece's top is four corners in a row; a batch may hold more than one piece.
      if (v.faceNormal.y <= 0 || i + 4 > vs.size()) continue;
      float lo = 1e9f, hi = -1e9f;
      for (size_t c = i; c < i + 4; ++c) {
        lo = std::min(lo, vs[c].local.z);
        hi = std::max(hi, vs[c].local.z);
      }
      EXPECT_LE(hi - lo, StaticBatches::kCellSize + 1e-3f) << "a piece no longer than a patch";
      cuts.push_back(lo);
      cuts.push_back(hi);
      i += 3;
    }
  }
  EXPECT_EQ(endCapCorners, 8u) << "only the road's two ends are closed, not the cuts between pieces";
  // The pieces meet end to end: every cut is where another piece starts, from 0 to the end.
  std::sort(cuts.begin(), cuts.end());
  ASSERT_FALSE(cuts.empty());
  EXPECT_NEAR(cuts.front(), 0, 1e-3f);
  EXPECT_NEAR(cuts.back(), kLength, 1e-3f);
  for (size_t i = 1; i + 1 < cuts.size(); i += 2) EXPECT_NEAR(cuts[i], cuts[i + 1], 1e-2f) << "a gap or overlap";
}

TEST_P(LongRoadTest, PiecesOutOfViewAreNotDrawn) {
  // At the road's start looking along it, seeing 100 m.
  auto& go = world.createObject("Camera");
  go.transform().setPosition(start + Vector3{0, 2, 0} - along * 5);
  go.transform().setRotation(Quaternion::lookRotation(along));
  Camera& cam = go.addComponent<Camera>();
  cam.farClipPlane = 100;
  std::vector<const StaticBatches::Batch*> seen;
  batches.visibleTo(cam, seen);
  ASSERT_FALSE(seen.empty());
  EXPECT_LT(seen.size(), batches.batches().size());
  bool nearEndDrawn = false, farEndDrawn = false;
  for (auto* b : seen)
    for (const BakedVertex& v : b->geometry.vertices) {
      nearEndDrawn |= v.local.z < 1e-3f;
      farEndDrawn |= v.local.z > kLength - 1e-3f;
    }
  EXPECT_TRUE(nearEndDrawn);
  EXPECT_FALSE(farEndDrawn);
}

INSTANTIATE_TEST_SUITE_P(Yaws, LongRoadTest,
                         testing::Values(LongRoad{"AlongZ", 0}, LongRoad{"AlongX", 90}, LongRoad{"Slanted", 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
