/*
 * Checks how a camera maps points between world, viewport and screen, which camera counts as the
 * main one, and which spheres and boxes it reports as seen. The tests share a fixture that owns
 * the world and sets a 1080 by 1920 screen, from which the expected pixels are worked out by hand.
 * Parameterised fixtures built on it run one body over a table of labelled cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

// Compares each component by itself. For screen points x and y are pixels while z is a distance in
// world units, and one tolerance serves all three.
void expectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The screen size is static and outlives a test, so it is set before each one and put back after
// those that change it.
class CameraTest : public testing::Test {
 protected:
  void SetUp() override { Screen::setSize(1080, 1920); }
  void TearDown() override { Screen::setSize(1080, 1920); }

  // The camera belongs to its object in the fixture's world, so the reference lasts as long as
  // that object. Angles are in degrees.
  Camera& makeCamera(Vector3 position, Vector3 euler, bool ortho = false) {
    auto& go = world.createObject("cam");
    go.transform().setPosition(position);
    go.transform().setEulerAngles(euler);
    auto& c = go.addComponent<Camera>();
    c.orthographic = ortho;
    return c;
  }
  World world;
};

// An untagged camera is present throughout, so each null result also shows that there is no
// falling back on it. Disabling the component and deactivating its object are tried separately,
// since either must be enough.
TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  Camera& other = makeCamera({}, {});
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& main = makeCamera({}, {});
  main.gameObject().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &main);
  main.setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  main.setEnabled(true);
  main.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  (void)other;
}

TEST_F(CameraTest, HeadlessScreenIsPortrait) {
  Camera& c = makeCamera({}, {});
  EXPECT_EQ(c.pixelRect(), (Rect{0, 0, 1080, 1920}));
  EXPECT_NEAR(c.aspect(), 1080.0f / 1920.0f, 1e-6f);
}

// A yaw of 90 turns forward from +z to +x, so the point lies exactly 10 ahead. It lands at half of
// 1080 and half of 1920, and z carries the distance.
TEST_F(CameraTest, PointAheadLandsInTheMiddleAtItsDistance) {
  Camera& c = makeCamera({1, 2, 3}, {0, 90, 0});  // looking along +x
  expectNear(c.worldToScreenPoint({11, 2, 3}), {540, 960, 10});
}

TEST_F(CameraTest, ScreenAxesPointRightAndDown) {
  Camera& c = makeCamera({}, {});
  Vector3 right = c.worldToScreenPoint({1, 0, 10});
  Vector3 up = c.worldToScreenPoint({0, 1, 10});
  EXPECT_GT(right.x, 540);
  EXPECT_NEAR(right.y, 960, 1e-3f);
  EXPECT_LT(up.y, 960) << "screen y grows downwards, as touches and UI rectangles do";
}

// Half of 90 degrees has a tangent of 1, so half the view's height equals the distance. Viewport y
// grows downwards too, which is why the point below comes out at 1.
TEST_F(CameraTest, PerspectiveTopEdgeFollowsTheFieldOfView) {
  Camera& c = makeCamera({}, {});
  c.fieldOfView = 90;
  // At distance 10 a 90 degree view is 20 high: y = 10 is the top edge.
  expectNear(c.worldToScreenPoint({0, 10, 10}), {540, 0, 10});
  expectNear(c.worldToViewportPoint({0, -10, 10}), {0.5f, 1, 10});
}

// The height of 50 becomes the depth and does not change the scale. Half the width is 20 * 1080 /
// 1920 = 11.25, so that point lands on the right edge.
TEST_F(CameraTest, OrthographicSizeIsHalfTheHeight) {
  Camera& c = makeCamera({0, 50, 0}, {90, 0, 0}, true);  // looking straight down
  c.orthographicSize = 20;
  // Forward (+z) is up on a top-down map.
  expectNear(c.worldToScreenPoint({0, 0, 20}), {540, 0, 50});
  float halfWidth = 20 * 1080.0f / 1920.0f;
  expectNear(c.worldToScreenPoint({halfWidth, 0, 0}), {1080, 960, 50});
}

// The viewport is given in fractions of the screen, and the screen size differs between cases, so
// both must be set before converting.
struct RoundTrip {
  const char* label;
  bool ortho;
  Vector3 position;
  Vector3 euler;
  Rect viewport;
  int width, height;
};

class CameraRoundTrip : public CameraTest, public testing::WithParamInterface<RoundTrip> {};

// The z from worldToScreenPoint has to be passed back, because a pixel alone fixes only a line
// through the world. The tolerances differ as the units do: world units, pixels, then fractions of
// the viewport.
TEST_P(CameraRoundTrip, ScreenToWorldUndoesWorldToScreen) {
  const RoundTrip& p = GetParam();
  Screen::setSize(p.width, p.height);
  Camera& c = makeCamera(p.position, p.euler, p.ortho);
  c.rect = p.viewport;
  for (Vector3 point : {Vector3{3, 1, 12}, Vector3{-7, 4, 30}, Vector3{0.5f, -2, 5}, Vector3{20, 0, 60}}) {
    Vector3 screen = c.worldToScreenPoint(point);
    expectNear(c.screenToWorldPoint(screen), point, 2e-3f);
    Vector3 vp = c.worldToViewportPoint(point);
    expectNear(c.viewportToScreenPoint(vp), screen, 2e-2f);
    expectNear(c.screenToViewportPoint(screen), vp, 1e-4f);
  }
  // Guards against conversions that undo each other yet ignore the viewport. The minimap's
  // rectangle starts at 756, 96 and measures 270 by 288, so its middle is 891, 240.
  Vector3 centre = c.viewportToScreenPoint({0.5f, 0.5f, 1});
  Rect r = c.pixelRect();
  EXPECT_NEAR(centre.x, r.x + r.width / 2, 1e-3f);
  EXPECT_NEAR(centre.y, r.y + r.height / 2, 1e-3f);
}

// The label becomes part of the test's name, so it must be unique within the table and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTrip,
    testing::Values(RoundTrip{"PortraitPerspective", false, {0, 5, -10}, {15, 0, 0}, {0, 0, 1, 1}, 1080, 1920},
                    RoundTrip{"LandscapeTurned", false, {4, 2, -3}, {10, 30, 5}, {0, 0, 1, 1}, 1280, 720},
                    RoundTrip{
                        "MinimapOrthographic", true, {0, 80, 0}, {90, 45, 0}, {0.7f, 0.05f, 0.25f, 0.15f}, 1080, 1920},
                    RoundTrip{"OrthographicSide", true, {0, 0, -5}, {0, 0, 0}, {0, 0, 1, 1}, 1280, 720}),
    [](const auto& name) { return std::string(name.param.label); });

// The left edge is 0.75 * 1080 = 810 and the size 270 by 480, so the middle is 810 + 135 = 945
// across and 240 down. A y of 0 is the top of the screen.
TEST_F(CameraTest, ViewportRectPlacesTheMinimapInItsCorner) {
  Camera& c = makeCamera({0, 50, 0}, {90, 0, 0}, true);
  c.rect = {0.75f, 0, 0.25f, 0.25f};  // top right
  EXPECT_EQ(c.pixelRect(), (Rect{810, 0, 270, 480}));
  Vector3 centre = c.worldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 945, 1e-3f);
  EXPECT_NEAR(centre.y, 240, 1e-3f);
}

// The ray starts 0.3 in front of the eye, not at the eye itself.
TEST_F(CameraTest, RayThroughTheCentreRunsForward) {
  Camera& c = makeCamera({0, 1, 0}, {0, 90, 0});
  Vector3 origin, dir;
  c.screenPointToRay({540, 960}, origin, dir);
  expectNear(dir, {1, 0, 0});
  expectNear(origin, {0.3f, 1, 0});
}

struct SphereCase {
  const char* label;
  Vector3 centre;
  float radius;
  bool seen;
};

class CameraSees : public CameraTest, public testing::WithParamInterface<SphereCase> {};

// At distance 10 a 60 degree view is about 5.77 high and 3.25 wide to each side. The touching case
// has its centre at 4.5, outside, but only about 1.2 from the side plane, so its radius of 2
// reaches in.
TEST_P(CameraSees, SphereInsideTheViewVolume) {
  Camera& c = makeCamera({}, {});
  c.farClipPlane = 100;
  EXPECT_EQ(c.seesSphere(GetParam().centre, GetParam().radius), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Frustum, CameraSees,
                         testing::Values(SphereCase{"Ahead", {0, 0, 10}, 1, true},
                                         SphereCase{"Behind", {0, 0, -10}, 1, false},
                                         SphereCase{"BeyondFar", {0, 0, 120}, 5, false},
                                         SphereCase{"FarSide", {40, 0, 10}, 1, false},
                                         SphereCase{"CentreOutsideButTouching", {4.5f, 0, 10}, 2, true},
                                         SphereCase{"AboveTop", {0, 30, 10}, 1, false}),
                         [](const auto& name) { return std::string(name.param.label); });

// The view a pass tests against is kept while the camera stands still; any setting that
// changes what it sees must still show at once.
TEST_F(CameraTest, AStillCameraSeesAChangedSettingAtOnce) {
  // One sphere is asked about after each change, and the expected answer flips at every step
  // except the one to orthographic size 2. Half the width is about 9.7 at 120 degrees, 11.25 at
  // size 20, and about 1.04 once the screen is 100 wide.
  Camera& c = makeCamera({}, {});
  const Vector3 side{8, 0, 10};  // just outside a 60 degree view, inside a wider one
  EXPECT_FALSE(c.seesSphere(side, 0.5f));
  c.fieldOfView = 120;
  EXPECT_TRUE(c.seesSphere(side, 0.5f));
  c.farClipPlane = 5;
  EXPECT_FALSE(c.seesSphere(side, 0.5f));
  c.farClipPlane = 1000;
  c.orthographic = true;
  c.orthographicSize = 2;
  EXPECT_FALSE(c.seesSphere(side, 0.5f));
  c.orthographicSize = 20;
  EXPECT_TRUE(c.seesSphere(side, 0.5f));
  Screen::setSize(100, 1920);  // a narrower screen narrows the view across
  EXPECT_FALSE(c.seesSphere(side, 0.5f));
  c.transform().setPosition({8, 0, 0});
  EXPECT_TRUE(c.seesSphere(side, 0.5f));
}

// The two corners are the smallest and largest coordinates in world space.
struct BoxCase {
  const char* label;
  bool orthographic;
  Vector3 lo, hi;
  bool seen;
};

class CameraSeesBox : public CameraTest, public testing::WithParamInterface<BoxCase> {};

// A perspective camera at the origin looking along +z (portrait, 60 degrees tall), and an
// orthographic one of half height 10.
TEST_P(CameraSeesBox, BoxInsideTheViewVolume) {
  // The long wall has all its corners outside the view, about 16 to each side at that depth, yet
  // crosses it, so testing corners alone would miss it. The tall box ends at z = -0.5, wholly
  // behind the eye. The orthographic view reaches 5.625 to each side and 10 up.
  Camera& c = makeCamera({}, {});
  c.farClipPlane = 100;
  c.orthographic = GetParam().orthographic;
  c.orthographicSize = 10;
  EXPECT_EQ(c.seesBox(GetParam().lo, GetParam().hi), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Frustum, CameraSeesBox,
                         testing::Values(BoxCase{"Ahead", false, {-1, -1, 9}, {1, 1, 11}, true},
                                         BoxCase{"Behind", false, {-1, -1, -11}, {1, 1, -9}, false},
                                         BoxCase{"AroundTheEye", false, {-1, -1, -1}, {1, 1, 1}, true},
                                         BoxCase{"BeyondFar", false, {-1, -1, 101}, {1, 1, 120}, false},
                                         BoxCase{"OffToTheSide", false, {30, -1, 9}, {32, 1, 11}, false},
                                         BoxCase{"LongWallAcrossTheView", false, {-200, -1, 50}, {200, 1, 51}, true},
                                         BoxCase{
                                             "TallBesideAndBehindTheEye", false, {-3, 0, -30}, {-1, 40, -0.5f}, false},
                                         BoxCase{"OrthoInside", true, {-1, -1, 5}, {1, 1, 6}, true},
                                         BoxCase{"OrthoBesideTheRectangle", true, {-20, -1, 5}, {-12, 1, 6}, false},
                                         BoxCase{"OrthoAbove", true, {-1, 11, 5}, {1, 15, 6}, false}),
                         [](const auto& name) { return std::string(name.param.label); });

// The projection gives x and y from -1 to 1 with y upwards, while the viewport runs from 0 to 1
// with y downwards, hence the flipped sign: a y of 1 becomes 0, the top edge. A z strictly between
// -1 and 1 means the point lies between the clip planes.
TEST_F(CameraTest, ViewProjectionAgreesWithScreenConversion) {
  Camera& c = makeCamera({2, 3, -8}, {12, -20, 0});
  Vector3 point{4, 1, 9};
  Vector3 ndc = c.viewProjection().multiplyPoint(point);
  Vector3 vp = c.worldToViewportPoint(point);
  EXPECT_NEAR((ndc.x + 1) / 2, vp.x, 1e-4f);
  EXPECT_NEAR((1 - ndc.y) / 2, vp.y, 1e-4f);
  EXPECT_GT(ndc.z, -1);
  EXPECT_LT(ndc.z, 1);
}

}  // namespace
