/*
 * Checks the way from objects in a world to what gets drawn. Renderers added through the cityscene
 * helpers are found in the world's RenderScene service, and DrawListBuilder sorts what one camera
 * sees into a DrawList: instances by mesh, baked vertices for figures, shadows, and camera-facing
 * triangles for lines and particles. The meshes behind these are tested first, since later tests
 * count vertices by building the same meshes again. Figures also depend on the screen height, so
 * the fixture sets the screen before building.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderScene.h"
#include "tests/render/CityScene.h"

using namespace engine;

namespace {

// Runs once for each primitive named in the instantiation below; a new primitive has to be added
// there to be covered.
class MeshShapes : public testing::TestWithParam<PrimitiveMesh> {};

TEST_P(MeshShapes, TrianglesFaceOutwardAndFitTheStatedSize) {
  MeshData m = MeshBuilder::build(GetParam());
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  Vector3 e = primitiveExtents(GetParam());
  // Start far outside any mesh and the wrong way round, so the first vertex replaces both.
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const MeshVertex& v : m.vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
  }
  // Round shapes are polygons: they may fall short of the round size by a little.
  EXPECT_NEAR(hi.x, e.x, 0.01f);
  // The extents are half sizes about the origin, so the lowest point is compared with -e.y.
  EXPECT_NEAR(lo.y, -e.y, 0.01f);
  EXPECT_NEAR(hi.z, e.z, 0.01f);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
    // The cross product follows the order of the indices, so a triangle wound the wrong way gives
    // a normal against its vertex normals and a negative dot product. Its length is twice the
    // area, which is why a near-zero length means a degenerate triangle.
    Vector3 faceNormal = Vector3::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(faceNormal.magnitude(), 1e-7f) << "no degenerate triangles";
    EXPECT_GT(Vector3::dot(faceNormal, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
  }
}

TEST(MeshSlots, StickmanPartsAreCoarse) {
  EXPECT_LT(MeshBuilder::buildSlot(kJointSlot).indices.size(), MeshBuilder::build(PrimitiveMesh::Sphere).indices.size() / 3);
  EXPECT_LT(MeshBuilder::buildSlot(kRodSlot).indices.size(), MeshBuilder::build(PrimitiveMesh::Cylinder).indices.size() / 3);
  // Coarser, but of the same extents as the full cylinder.
  EXPECT_EQ(MeshBuilder::slotExtents(kRodSlot), primitiveExtents(PrimitiveMesh::Cylinder));
}

INSTANTIATE_TEST_SUITE_P(Primitives, MeshShapes,
                         testing::Values(PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                         PrimitiveMesh::Cylinder, PrimitiveMesh::Plane, PrimitiveMesh::Quad));

class DrawListTest : public testing::Test {
 protected:
  // The screen size is static state shared between tests, so it is set anew before each one.
  void SetUp() override { Screen::setSize(1080, 1920); }
  DrawList build(const Camera& cam) {
    DrawList list;
    DrawListBuilder::build(cam, world.service<RenderScene>(), list);
    return list;
  }
  World world;
};

TEST_F(DrawListTest, ShapesBatchByMeshAndLeaveOutWhatTheCameraCannotSee) {
  Camera& cam = cityscene::mainCamera(world, {0, 2, -20}, {0, 2, 0});
  // The camera stands at z = -20 looking along +z: the five boxes, the ball and the glass are
  // ahead, while the box at z = -40 is 20 units behind it. An alpha of 0.4 sends the glass to the
  // transparent list, so 5 + 1 + 1 = 7 of the 8 objects remain.
  for (int i = 0; i < 5; ++i)
    cityscene::shape(world, "Box", PrimitiveMesh::Box, {static_cast<float>(i) - 2, 1, 0}, Vector3::one(), Color::white());
  cityscene::shape(world, "Ball", PrimitiveMesh::Sphere, {0, 1, 2}, Vector3::one(), Color::white());
  cityscene::shape(world, "Behind", PrimitiveMesh::Box, {0, 1, -40}, Vector3::one(), Color::white());
  cityscene::shape(world, "Glass", PrimitiveMesh::Box, {0, 1, 5}, Vector3::one(), {0.5f, 0.7f, 1, 0.4f});
  DrawList list = build(cam);
  EXPECT_EQ(list.opaque[static_cast<size_t>(PrimitiveMesh::Box)].size(), 5u);
  EXPECT_EQ(list.opaque[static_cast<size_t>(PrimitiveMesh::Sphere)].size(), 1u);
  EXPECT_EQ(list.transparent[static_cast<size_t>(PrimitiveMesh::Box)].size(), 1u);
  EXPECT_EQ(list.instanceCount(), 7u);
}

TEST_F(DrawListTest, InstanceCarriesTheObjectsMatrixColourAndSurface) {
  Camera& cam = cityscene::mainCamera(world, {0, 2, -20}, {0, 2, 0});
  MeshRenderer& r = cityscene::shape(world, "Tower", PrimitiveMesh::Box, {3, 10, 4}, {6, 20, 6}, {0.5f, 0.25f, 1, 1},
                                     SurfaceTexture::Windows);
  DrawList list = build(cam);
  // Index 0 is the batch of PrimitiveMesh::Box, and the tower is the one box in it.
  const MeshInstance& inst = list.opaque[0].at(0);
  Matrix4 expected = r.transform().localToWorldMatrix();
  // The instance holds its 16 floats in the same order as Matrix4::m, with no transpose between
  // them.
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(inst.model[i], expected.m[i]);
  EXPECT_FLOAT_EQ(inst.color[2], 1.0f);
  EXPECT_FLOAT_EQ(inst.params[0], static_cast<float>(SurfaceTexture::Windows));
}

TEST_F(DrawListTest, CullingMaskKeepsLayersOffAMinimap) {
  Camera& map = cityscene::minimapCamera(world, {0.7f, 0, 0.3f, 0.3f}, Color::black());
  auto& marker = cityscene::shape(world, "Marker", PrimitiveMesh::Quad, {0, 1, 0}, Vector3::one(), Color::red());
  marker.gameObject().setLayer(8);
  EXPECT_EQ(build(map).instanceCount(), 1u);
  // Clears bit 8 alone, so layer 8 disappears and the other layers stay visible to this camera.
  map.cullingMask = ~(1 << 8);
  EXPECT_EQ(build(map).instanceCount(), 0u);
}

size_t verticesOf(size_t slot) { return MeshBuilder::buildSlot(slot).vertices.size(); }

TEST_F(DrawListTest, StickmanIsRodsJointsAHeadAndAShadow) {
  Camera& cam = cityscene::mainCamera(world, {0, 1, -6}, {0, 1, 0});
  StickmanRenderer& s = cityscene::stickman(world, {0, 0, 0}, 0, Color::black());
  DrawList list = build(cam);
  // The expected numbers are worked out from the figure itself: roundEnd marks a rod that ends in
  // a joint, and showsJoint tells whether that joint gets a ball in this pose.
  StickFigure f = s.figure();
  size_t rods = f.rodCount, joints = 0, balls = 0;
  for (size_t i = 0; i < rods; ++i) {
    joints += f.rods[i].roundEnd;
    balls += f.showsJoint(i);
  }
  EXPECT_EQ(joints, 12u) << "shoulders, elbows, wrists, hips, knees, ankles";
  EXPECT_EQ(balls, 6u) << "shoulders, hips and ankles bend; at rest elbows, wrists and knees carry straight on";
  EXPECT_EQ(list.instanceCount(), 0u) << "figures are baked, not instanced";
  // One rod mesh per rod, one joint mesh per ball shown and a 12 by 8 sphere for the head.
  EXPECT_EQ(list.figures.vertices.size(),
            rods * verticesOf(kRodSlot) + balls * verticesOf(kJointSlot) + MeshBuilder::sphere(12, 8).vertices.size());
  // Two triangles, making one quad on the ground.
  EXPECT_EQ(list.shadows.size(), 6u);
  // The head is the last shape: a ball centred at the height of a grown person's head.
  float top = -1, bottom = 10;
  // Depends on the head being baked last: counting back by the size of its mesh finds its first
  // vertex. The sphere has a vertex at each pole, so top minus bottom is the whole diameter.
  for (size_t i = list.figures.vertices.size() - MeshBuilder::sphere(12, 8).vertices.size();
       i < list.figures.vertices.size(); ++i) {
    top = std::max(top, list.figures.vertices[i].position.y);
    bottom = std::min(bottom, list.figures.vertices[i].position.y);
  }
  EXPECT_NEAR((top + bottom) / 2, 1.66f, 1e-3f);
  EXPECT_NEAR(top - bottom, 2 * s.headRadius, 1e-3f);
}

// An arm of two rods from the shoulder at the origin, the forearm turned by a given angle.
struct ElbowCase {
  // How far the forearm turns away from the upper arm's line; 0 carries straight on.
  float degrees;
  // Whether a ball is expected at the elbow.
  bool ball;
};

class JointBallTest : public testing::TestWithParam<ElbowCase> {};

TEST_P(JointBallTest, ShowsWhereTheLimbBendsAndAlwaysAtItsEnd) {
  float a = GetParam().degrees * kDeg2Rad;
  StickFigure f;
  f.add({0, 0, 0}, {0, -0.3f, 0}, true);
  // At 0 degrees the forearm ends at (0, -0.6, 0), straight below the shoulder; at 90 it ends at
  // (0.3, -0.3, 0), level with the elbow.
  f.add({0, -0.3f, 0}, {0.3f * std::sin(a), -0.3f - 0.3f * std::cos(a), 0}, true);
  f.add({0, 0, 0}, {0, 0.5f, 0});  // the body, no ball
  EXPECT_EQ(f.showsJoint(0), GetParam().ball) << "the elbow";
  // No rod carries on from the wrist, as the body starts back at the shoulder, so its ball shows
  // whatever the angle.
  EXPECT_TRUE(f.showsJoint(1)) << "the wrist closes the tube";
  EXPECT_FALSE(f.showsJoint(2));
}

// 1 and 5 degrees lie on either side of the limit; the exact angle is left open.
INSTANTIATE_TEST_SUITE_P(Angles, JointBallTest,
                         testing::Values(ElbowCase{0, false}, ElbowCase{1, false}, ElbowCase{5, true},
                                         ElbowCase{30, true}, ElbowCase{90, true}, ElbowCase{150, true}));

// With the headless screen 1920 pixels tall, a grown figure 50 m away is about 60 pixels
// tall (bare) and 300 m away about 10 (tiny).
struct FarFigureCase {
  float distance;
  // Expected vertices in one rod and in the head at this distance.
  size_t rodVertices, headVertices;
};

// Reuses the world, screen and build of DrawListTest; WithParamInterface adds the parameter
// without bringing in a second testing::Test base.
class FarStickmanTest : public DrawListTest, public testing::WithParamInterface<FarFigureCase> {};

TEST_P(FarStickmanTest, IsRodsAndAHeadWithoutJointsOrShadow) {
  const FarFigureCase& c = GetParam();
  Camera& cam = cityscene::mainCamera(world, {0, 1, -c.distance}, {0, 1, 0});
  StickmanRenderer& s = cityscene::stickman(world, {0, 0, 0}, 0, Color::black());
  DrawList list = build(cam);
  // No term for joints: a ball left in would push the count above rods plus one head.
  EXPECT_EQ(list.figures.vertices.size(), s.figure().rodCount * c.rodVertices + c.headVertices);
  EXPECT_TRUE(list.shadows.empty());
}

// Counts come from the meshes themselves, so a change of their detail needs no change here. At 50
// m the joint mesh serves as the head; at 300 m rods have three sides and the head is a 4 by 2
// sphere.
INSTANTIATE_TEST_SUITE_P(
    Distances, FarStickmanTest,
    testing::Values(FarFigureCase{50, verticesOf(kRodSlot), verticesOf(kJointSlot)},
                    FarFigureCase{300, MeshBuilder::rod(3).vertices.size(), MeshBuilder::sphere(4, 2).vertices.size()}));

TEST(FigureMeshes, TinyFiguresCostFewerTrianglesThanBareOnes) {
  EXPECT_LT(MeshBuilder::rod(3).indices.size(), MeshBuilder::buildSlot(kRodSlot).indices.size());
  EXPECT_LT(MeshBuilder::sphere(4, 2).indices.size(), MeshBuilder::buildSlot(kJointSlot).indices.size());
}

TEST_F(DrawListTest, LinesAndParticlesBecomeCameraFacingTriangles) {
  Camera& cam = cityscene::mainCamera(world, {0, 1, -10}, {0, 1, 0});
  auto& rope = world.createObject("Rope").addComponent<LineRenderer>();
  rope.setPositions({{0, 0, 0}, {0, 3, 0}, {2, 5, 0}});
  rope.startWidth = 0.2f;
  rope.endWidth = 0.0f;
  auto& smoke = world.createObject("Smoke").addComponent<ParticleSystem>();
  // Ends emission and clears what may be alive, so that exactly the four particles emitted next
  // are counted.
  smoke.stop(true);
  smoke.emit(4);
  smoke.additive = true;
  DrawList list = build(cam);
  ASSERT_EQ(list.blended.size(), 12u) << "two segments, two triangles each";
  EXPECT_NEAR(std::fabs(list.blended[0].position.x - list.blended[1].position.x), 0.2f, 1e-4f) << "start width across";
  // Vertices 2 and 5 lie across the middle point. Width goes by point number, not by length:
  // segments of 3 and about 2.83 would give about 0.097 there, outside the tolerance.
  EXPECT_NEAR((list.blended[2].position - list.blended[5].position).magnitude(), 0.1f, 1e-4f) << "half way it has halved";
  EXPECT_EQ(list.additive.size(), 24u) << "four particles, a quad each";
}

}  // namespace
