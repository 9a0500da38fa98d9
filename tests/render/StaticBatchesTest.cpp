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
  // Runs no world frames: settling is counted in calls to update, so the default is just enough to
  // bake shapes that were placed beforehand.
  void settle(int passes = StaticBatches::kSettleFrames) {
    for (int i = 0; i < passes; ++i) batches.update(world.service<RenderScene>());
  }
  // The check does not stop the function, which returns a value and so cannot use ASSERT. The
  // fallback of 0 keeps begin() from being read on an empty map.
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
  // Stopping one pass short pins the threshold exactly, since the single pass that follows must be
  // the one that bakes.
  settle(StaticBatches::kSettleFrames - 1);
  EXPECT_FALSE(batches.isBaked(a)) << "not settled yet";
  EXPECT_TRUE(batches.batches().empty());
  settle(1);
  EXPECT_TRUE(batches.isBaked(a));
  EXPECT_EQ(batches.batches().size(), 2u);
  EXPECT_EQ(batches.bakedCount(), 3u);
  // The key is the patch along the two ground axes and then the layer. at() throws when there is
  // no such batch, which fails the test.
  const auto& first = batches.batches().at({0, 0, 0});
  EXPECT_EQ(first.members.size(), 2u);
  // The members' vertices are copied one after another, so two boxes give twice the vertices of
  // one.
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
  // Leaving takes a single pass, while joining again takes the full settling time. A moved shape
  // is therefore not left drawn at its old place.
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
  // The version changes when a batch is rebuilt, so an equal number after many idle passes means
  // that its geometry was left alone.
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
  // The marker and the plain box stand on the same patch, so it is the layer alone that makes two
  // batches of them.
  EXPECT_EQ(batches.batches().size(), 2u);
  EXPECT_EQ(batches.batches().at({0, 0, 8}).layer, 8);
}

// Slots follow each other in key order with no gap, each with room for its geometry.
void expectSlotsPacked(const StaticBatches& batches) {
  size_t vertex = 0, index = 0;
  for (const auto& [key, b] : batches.batches()) {
    EXPECT_EQ(b.firstVertex, vertex);
    EXPECT_EQ(b.firstIndex, index);
    EXPECT_GE(b.vertexRoom, b.geometry.vertices.size());
    EXPECT_GE(b.indexRoom, b.geometry.indices.size());
    EXPECT_EQ(b.indexRoom % 3, 0u) << "whole triangles";
    vertex += b.vertexRoom;
    index += b.indexRoom;
  }
  EXPECT_EQ(batches.vertexRoom(), vertex);
  EXPECT_EQ(batches.indexRoom(), index);
}

TEST_F(StaticBatchesTest, ABatchIsRewrittenInItsSlotUntilItOutgrowsIt) {
  std::vector<MeshRenderer*> shapes;
  for (int i = 0; i < 8; ++i) shapes.push_back(&box({1.0f + 2 * static_cast<float>(i), 0, 1}));
  box({200, 0, 0});  // the next patch's slot follows
  settle();
  expectSlotsPacked(batches);
  const uint64_t layout = batches.layoutVersion();
  const StaticBatches::Batch& patch = batches.batches().at({0, 0, 0});
  const uint64_t version = patch.version;
  // Knocked out and back: same slot, new content each time.
  shapes[3]->transform().setPosition({7, 0, 5});
  settle(1);
  EXPECT_EQ(batches.layoutVersion(), layout);
  EXPECT_NE(patch.version, version);
  EXPECT_EQ(patch.members.size(), 7u);
  settle();
  EXPECT_EQ(batches.layoutVersion(), layout);
  EXPECT_EQ(patch.members.size(), 8u);
  // Four more shapes do not fit the room a batch of eight was given: every slot is laid out anew.
  for (int i = 0; i < 4; ++i) shapes.push_back(&box({1.0f + 2 * static_cast<float>(i), 0, 9}));
  settle();
  EXPECT_NE(batches.layoutVersion(), layout);
  EXPECT_EQ(batches.batches().at({0, 0, 0}).members.size(), 12u);
  expectSlotsPacked(batches);
  // A batch that empties leaves its slot behind, and the next batch of that patch takes it.
  const uint64_t before = batches.layoutVersion();
  const size_t slot = batches.batches().at({0, 0, 0}).firstIndex;
  for (MeshRenderer* r : shapes) world.destroyImmediate(r->gameObject());
  settle(1);
  ASSERT_EQ(batches.batches().size(), 1u);
  EXPECT_EQ(batches.layoutVersion(), before);
  ASSERT_EQ(batches.freed().count({0, 0, 0}), 1u);
  EXPECT_EQ(batches.freed().at({0, 0, 0}).firstIndex, slot);
  box({5, 0, 5});
  settle();
  EXPECT_EQ(batches.layoutVersion(), before);
  EXPECT_TRUE(batches.freed().empty());
  EXPECT_EQ(batches.batches().at({0, 0, 0}).firstIndex, slot);
  // A batch in a new place goes after the others while the buffers have room...
  const size_t end = batches.indexRoom();
  box({5, 0, 300});
  settle();
  EXPECT_EQ(batches.layoutVersion(), before);
  EXPECT_EQ(batches.batches().at({0, 4, 0}).firstIndex, end);
  EXPECT_LE(batches.indexRoom(), batches.indexCapacity());
  // ...and one with no room left lays every slot out again, in key order, with no gaps left.
  const size_t crowd = batches.indexCapacity() / MeshBuilder::box().indices.size() + 1;
  for (size_t i = 0; i < crowd; ++i) box({-100 + static_cast<float>(i % 50), 0, static_cast<float>(i / 50)});
  settle();
  EXPECT_NE(batches.layoutVersion(), before);
  EXPECT_TRUE(batches.freed().empty());
  expectSlotsPacked(batches);
  EXPECT_LE(batches.indexRoom(), batches.indexCapacity());
  EXPECT_LE(batches.vertexRoom(), batches.vertexCapacity());
}

TEST_F(StaticBatchesTest, DrawListLeavesBakedShapesToTheirBatch) {
  Camera& cam = cityscene::mainCamera(world, {0, 2, -20}, {0, 2, 0});
  box({0, 1, 0});
  box({1, 1, 0});
  settle();
  // Added after settling, so no pass has seen it and it must be drawn as an instance.
  MeshRenderer& moving = box({2, 1, 0});
  DrawList list;
  DrawListBuilder::build(cam, world.service<RenderScene>(), list, &batches);
  EXPECT_EQ(list.instanceCount(), 1u);
  // The same list is filled again. A count of 3, and not 4, shows that build starts the list
  // afresh.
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
    // A yaw of 90 looks along +x, which puts the box at x = 100 in front of the eye and the tower
    // at x = -8 behind it.
    go.transform().setEulerAngles({0, 90, 0});
    camera = &go.addComponent<Camera>();
    camera->farClipPlane = 600;
    ahead = &box({100, 0, 10});
    // The tower spans x from -12.5 to -3.5, wholly behind the eye at x = 0. Its half diagonal is
    // about 21, so a sphere around it would reach x = 13 and seem visible; a finer test is needed
    // to drop it.
    behind = &cityscene::shape(world, "Tower", PrimitiveMesh::Box, {-8, 20, 10}, {9, 40, 9}, Color::white());
    // Runs from x = -200 to 200, so part of it is in front of the camera whichever way along x it
    // looks.
    cityscene::shape(world, "Road", PrimitiveMesh::Box, {0, 0, 10}, {400, 0.04f, 8}, Color::white());
    settle();
  }
  // Copies out the centres, so the tests do not hold pointers into the batches.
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
    // Height is left out of the comparison. The road is not mistaken for the tower, because its
    // centre at x = 0 is 8 away, more than the 5 allowed.
    behindSeen |= std::fabs(c.x + 8) < 5 && std::fabs(c.z - 10) < 5;
  }
  EXPECT_TRUE(aheadSeen);
  EXPECT_FALSE(behindSeen) << "a tower just behind the eye, whose bounding sphere would reach past it";
}

TEST_F(BatchCullingTest, TurningAroundSwapsWhichPatchIsDrawn) {
  camera->transform().setEulerAngles({0, -90, 0});
  std::vector<Vector3> seen = visibleCentres();
  // The two are now the tower and the road.
  ASSERT_EQ(seen.size(), 2u);
  for (Vector3 c : seen) EXPECT_GT((c - Vector3{100, 0, 10}).magnitude(), 1) << "the patch now behind is left out";
}

TEST_F(BatchCullingTest, ALayerTheCameraDoesNotDrawIsLeftOut) {
  // ~1 clears bit 0 alone. All three shapes were left on layer 0, so nothing remains to draw.
  camera->cullingMask = ~1;  // every layer but the default one
  EXPECT_TRUE(visibleCentres().empty());
}

// The seen batches as ranges of the shared buffers: the road, the tower behind and the patch
// ahead lie in that order, so the small tower between two seen batches is drawn with them; a
// culled crowd too big to carry, or a layer the camera leaves out, splits the range.
TEST_F(BatchCullingTest, SeenNeighboursDrawAsOneRange) {
  struct Case {
    const char* what;
    int crowd;       // shapes added beside the tower
    int towerLayer;  // the camera leaves out layer 8
    size_t runs;
  };
  const int crowd = static_cast<int>(StaticBatches::kBridgeIndices / MeshBuilder::box().indices.size()) + 1;
  for (const Case& c : {Case{"a small culled batch between", 0, 0, 1}, Case{"a big culled batch between", crowd, 0, 2},
                        Case{"a layer left out between", 0, 8, 2}}) {
    SCOPED_TRACE(c.what);
    World w;
    StaticBatches b;
    auto& go = w.createObject("Camera");
    go.transform().setPosition({0, 2, 10});
    go.transform().setEulerAngles({0, 90, 0});
    Camera& cam = go.addComponent<Camera>();
    cam.farClipPlane = 600;
    cam.cullingMask = ~(1 << 8);
    cityscene::shape(w, "Road", PrimitiveMesh::Box, {0, 0, 10}, {400, 0.04f, 8}, Color::white());
    auto& tower = cityscene::shape(w, "Tower", PrimitiveMesh::Box, {-8, 20, 10}, {9, 40, 9}, Color::white());
    tower.gameObject().setLayer(c.towerLayer);
    for (int i = 0; i < c.crowd; ++i)
      cityscene::shape(w, "Crowd", PrimitiveMesh::Box, {-20, 1, 10 + static_cast<float>(i % 40)}, Vector3::one(),
                       Color::white());
    cityscene::shape(w, "Ahead", PrimitiveMesh::Box, {100, 0, 10}, Vector3::one(), Color::white());
    for (int i = 0; i < StaticBatches::kSettleFrames; ++i) b.update(w.service<RenderScene>());
    ASSERT_EQ(b.batches().size(), 3u);
    std::vector<const StaticBatches::Batch*> seen;
    b.visibleTo(cam, seen);
    ASSERT_EQ(seen.size(), 2u) << "the road and the patch ahead";
    std::vector<StaticBatches::Run> runs;
    b.runsFor(cam, runs);
    ASSERT_EQ(runs.size(), c.runs);
    size_t batchesDrawn = 0, members = 0;
    for (const StaticBatches::Run& r : runs) batchesDrawn += r.batches, members += r.members;
    EXPECT_EQ(batchesDrawn, 2u);
    EXPECT_EQ(members, 2u);
    // Every seen batch's indices lie in a range; no range touches a layer the camera leaves out.
    auto inRun = [&](size_t first, size_t count) {
      for (const StaticBatches::Run& r : runs)
        if (first >= r.firstIndex && first + count <= r.firstIndex + r.indexCount) return true;
      return false;
    };
    for (const StaticBatches::Batch* s : seen) EXPECT_TRUE(inRun(s->firstIndex, s->geometry.indices.size()));
    for (const auto& [key, batch] : b.batches()) {
      if (cam.drawsLayer(batch.layer)) continue;
      for (const StaticBatches::Run& r : runs)
        EXPECT_TRUE(batch.firstIndex + batch.indexRoom <= r.firstIndex ||
                    batch.firstIndex >= r.firstIndex + r.indexCount);
    }
    // The ranges end with a seen batch's last triangle, not in its spare room.
    EXPECT_EQ(runs.back().firstIndex + runs.back().indexCount,
              seen.back()->firstIndex + seen.back()->geometry.indices.size());
  }
}

}  // namespace
