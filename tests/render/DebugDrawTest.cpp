// The wire overlay: off by default and silent while off; lines and spheres from its sources.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DebugDraw.h"
#include "engine/ui/Canvas.h"
#include "tests/render/CityScene.h"

using namespace engine;

namespace {

// Counts how often the overlay asks it to draw and answers with one known sphere; the counter is
// mutable because drawDebug is const.
class Marker : public DebugDrawSource {
 public:
  void drawDebug(DebugDraw& draw) const override {
    ++asked;
    draw.wireSphere({1, 2, 3}, 2, Color::green());
  }
  mutable int asked = 0;
};

class DebugDrawTest : public testing::Test {
 protected:
  World world;
  // Taken from the world, so world must be declared first: members are initialised in the order of
  // declaration.
  DebugDraw& overlay = world.service<DebugDraw>();
};

TEST_F(DebugDrawTest, OffByDefaultAsksNoSourceAndRecordsNothing) {
  Marker marker;
  overlay.join(marker);
  EXPECT_FALSE(overlay.enabled());
  overlay.collect();
  // Shapes drawn directly, without a source, must be dropped too while the overlay is off.
  overlay.line({0, 0, 0}, {1, 0, 0}, Color::red());
  overlay.wireSphere({0, 0, 0}, 1, Color::red());
  EXPECT_EQ(marker.asked, 0);
  EXPECT_TRUE(overlay.lines().empty());
}

TEST_F(DebugDrawTest, WireSphereIsThreeClosedCirclesOfItsRadius) {
  Marker marker;
  overlay.join(marker);
  overlay.setEnabled(true);
  overlay.collect();
  EXPECT_EQ(marker.asked, 1);
  const auto& lines = overlay.lines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(3 * DebugDraw::kCircleSegments));
  for (const DebugLine& l : lines) {
    EXPECT_NEAR(Vector3::distance(l.from, {1, 2, 3}), 2, 1e-4f);
    EXPECT_NEAR(Vector3::distance(l.to, {1, 2, 3}), 2, 1e-4f);
    EXPECT_EQ(l.color, Color::green());
  }
  // The circles lie one after another in the list, so circle c starts at c * kCircleSegments and
  // ends one line before the next circle. The end of its last line must meet the start of its
  // first.
  for (int c = 0; c < 3; ++c) {
    const size_t first = static_cast<size_t>(c * DebugDraw::kCircleSegments);
    const size_t last = first + DebugDraw::kCircleSegments - 1;
    EXPECT_NEAR(Vector3::distance(lines[last].to, lines[first].from), 0, 1e-4f) << "circle " << c << " closes";
  }
  // A second collect must replace the 3 * kCircleSegments lines, not double them.
  overlay.collect();
  EXPECT_EQ(lines.size(), static_cast<size_t>(3 * DebugDraw::kCircleSegments)) << "each frame starts afresh";
}

TEST_F(DebugDrawTest, SourcesLeaveAndSwitchingOffForgetsTheFrame) {
  Marker a, b;
  overlay.join(a);
  overlay.join(b);
  overlay.join(a);  // twice is once
  EXPECT_EQ(overlay.sourceCount(), 2u);
  overlay.setEnabled(true);
  overlay.leave(a);
  overlay.collect();
  EXPECT_EQ(a.asked, 0);
  EXPECT_EQ(b.asked, 1);
  Marker stranger;
  // Leaving without having joined changes nothing: b still counts as the one source.
  overlay.leave(stranger);
  EXPECT_EQ(overlay.sourceCount(), 1u);
  overlay.setEnabled(false);
  EXPECT_TRUE(overlay.lines().empty());
}

TEST_F(DebugDrawTest, LinesBecomeRibbonsFacingTheCamera) {
  Screen::setSize(1080, 1920);
  Camera& cam = cityscene::mainCamera(world, {0, 0, -10}, {0, 0, 0});
  overlay.setEnabled(true);
  overlay.line({-1, 0, 0}, {1, 0, 0}, Color::red());
  overlay.line({0, 0, -1}, {0, 0, 1}, Color::red());  // seen end-on: nothing to show
  std::vector<EffectVertex> out;
  overlay.appendDraws(out, cam);
  // The first line runs along x across a view along z, so its ribbon widens along y, half of
  // kLineWidth to either side. The second runs along the view itself and has no sideways direction
  // to widen in, which leaves two triangles of 3 vertices.
  ASSERT_EQ(out.size(), 6u) << "one ribbon";
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(std::abs(out[i].position.y), DebugDraw::kLineWidth * 0.5f, 1e-4f) << "spread across the view";
    EXPECT_LT(out[i].uv.x, 0) << "flat";
  }
}

}  // namespace
