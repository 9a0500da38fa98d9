#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {

struct WeldCase {
  const char* label;
  MeshData mesh;
  size_t vertices;
};

class MeshWeld : public testing::TestWithParam<WeldCase> {};

// The shaders read only position and normal: a round shape keeps one vertex per ring corner
// and one per pole, no copies along its seam.
TEST_P(MeshWeld, NoTwoVerticesShareAPositionAndNormal) {
  const MeshData& m = GetParam().mesh;
  std::set<std::tuple<float, float, float, float, float, float>> corners;
  for (const MeshVertex& v : m.vertices)
    EXPECT_TRUE(corners.insert({v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z}).second);
  EXPECT_EQ(m.vertices.size(), GetParam().vertices);
  for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshWeld,
                         testing::Values(WeldCase{"Ball", MeshBuilder::sphere(6, 4), 6 * 3 + 2},
                                         WeldCase{"Sphere", MeshBuilder::sphere(18, 12), 18 * 11 + 2},
                                         WeldCase{"Rod", MeshBuilder::rod(6), 6 * 2},
                                         // side rings, then each cap's centre and rim
                                         WeldCase{"Cylinder", MeshBuilder::cylinder(16), 16 * 2 + 2 * (16 + 1)},
                                         WeldCase{"Box", MeshBuilder::box(), 24}),
                         [](const auto& name) { return std::string(name.param.label); });

}  // namespace
