/*
 * Draws small scenes through a real window and checks the result in pixels: frame() pumps events
 * and runs the world, shoot() saves the picture as a PNG, presents it and loads it back into a
 * Png, whose counts are compared with expected places and colours. Other tests push SDL events
 * into the queue and look at buttons, pause calls or the screen size after the next frame. The
 * window has to be open before the first frame. Where no display is reachable the fixture skips,
 * and the last test starts this same program again under xvfb-run.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldBar.h"
#include "engine/ui/Graphic.h"
#include "engine/window/Window.h"
#include "engine/window/WindowInput.h"
#include "tests/render/CityScene.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// A screenshot in memory: three bytes per pixel, rows from the top down with no padding, so rgb
// holds width * height * 3 bytes after a successful read.
struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool read(const std::filesystem::path& file) {
    int comps = 0;
    // The 3 asks for red, green and blue whatever the file holds, which the index sums in at() and
    // count() depend on. comps only receives the file's own channel count.
    unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &comps, 3);
    if (!data) return false;
    // The cast comes first so that the product is worked out in size_t, not int. The bytes are
    // copied because stb_image's buffer has to be given back with its own free function.
    rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
    stbi_image_free(data);
    return true;
  }
  // x and y must lie inside the image, as nothing is clipped. In a picture 640 wide, pixel (320,
  // 5) starts at byte (5 * 640 + 320) * 3 = 10560.
  Color at(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f, 1};
  }
  /// Pixels in r within tol of c in every channel.
  int count(Rect r, Color c, float tol) const {
    int n = 0;
    // The edges are cut down to whole pixels, and the right and bottom ones are left out: {270,
    // 176, 45, 8} covers x 270 to 314 and y 176 to 183, 360 pixels. The rectangle must lie inside
    // the image, because at() reads each of them.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        Color p = at(x, y);
        // The comparison gives 0 or 1, so adding it counts the pixel. One channel out of tolerance
        // is enough to leave it out.
        n += std::fabs(p.r - c.r) <= tol && std::fabs(p.g - c.g) <= tol && std::fabs(p.b - c.b) <= tol;
      }
    return n;
  }
  // Counts the colours in a sample, so the picture may hold more than the result says.
  int distinctColours() const {
    std::vector<uint32_t> seen;
    // Takes every 97th pixel; the factor 3 keeps i on a red byte. At 720 x 1280 that is 9502
    // samples of 921600 pixels. As 97 divides none of the widths used here, the samples wander
    // across the columns instead of staying in the same ones.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3 * 97) seen.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    // unique() drops only equal neighbours, so equal colours must be sorted together first.
    std::sort(seen.begin(), seen.end());
    return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
  }
};

// Screenshots land in the build folder, so a person can look at them after a run.
std::filesystem::path shotPath(const std::string& name) {
  // create_directories accepts a folder that is already there, so each shot can ask for it.
  auto dir = testsupport::binaryDir() / "render-screenshots";
  std::filesystem::create_directories(dir);
  return dir / name;
}

// Holds one world and one window per test. Tests call open(), build a scene, then alternate
// frame() and shoot().
class WindowScene : public testing::Test {
 protected:
  void SetUp() override {
    // A skip here keeps the test body from running, but TearDown still runs, so it has to cope
    // with a window that was never opened.
    if (!Window::displayAvailable()) GTEST_SKIP() << "no display; WindowUnderXvfb runs these";
    Debug::setEcho(false, true);
  }
  void TearDown() override {
    // Looks the service up without insisting on it, since a skipped test may not have one. The
    // render system lets go before the window it draws to is closed.
    if (auto* rs = world.findService<RenderSystem>()) rs->detach();
    window.close();
    // The screen size is shared by the whole program and follows the opened window, so it is put
    // back for the tests that come after.
    Screen::setSize(1080, 1920);
  }
  void open(int w, int h, bool gles = false) {
    WindowOptions options;
    // Without vsync, present() need not wait for the display's refresh, so tests of many frames
    // stay quick.
    options.vsync = false;
    options.gles = gles;
    // ASSERT_TRUE leaves the enclosing function with a plain return, so this helper has to return
    // void. The window must be open before the render system can attach to it.
    ASSERT_TRUE(window.open("Stick City test", w, h, options));
    ASSERT_TRUE(world.service<RenderSystem>().attach(window));
  }
  // Events are pumped before the world runs, so an event pushed by a test takes effect within the
  // next call. The step is a fixed 1/60 s, whatever the real time spent.
  void frame() {
    window.pumpEvents(world);
    world.runFrame(1.0f / 60.0f);
  }
  Png shoot(const std::string& name) {
    auto path = shotPath(name);
    // The picture is saved before present(), because the back buffer's content is undefined after
    // a swap. EXPECT is used since ASSERT cannot stand in a function that returns a value; if the
    // file cannot be read, the Png comes back with no pixels.
    EXPECT_TRUE(window.saveScreenshot(path));
    window.present();
    Png png;
    EXPECT_TRUE(png.read(path)) << path;
    return png;
  }

  World world;
  Window window;
};

TEST_F(WindowScene, StreetWithHudShowsTheCityBehindTheText) {
  open(720, 1280);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  cityscene::city(world, 4, 4);
  // Down the street between the first two rows, at head height behind the hero.
  cityscene::mainCamera(world, {-48, 4, -9}, {0, 2, -9});
  cityscene::stickman(world, {-40, 0, -9.5f}, 90, {0.1f, 0.1f, 0.12f, 1});
  cityscene::stickman(world, {-30, 0, -7}, 270, {0.75f, 0.1f, 0.1f, 1});
  Canvas& hud = cityscene::heroCanvas(world);
  auto& title = cityscene::label(world, hud.transform(), "STICK CITY", {0.5f, 0.5f}, {0, 420}, {900, 160}, 110,
                                 {1, 0.85f, 0.1f, 1});
  for (int i = 0; i < 3; ++i) frame();
  const RenderStats& stats = world.service<RenderSystem>().stats();
  EXPECT_EQ(stats.cameras, 1);
  // An upper bound on draw calls and a lower bound on instances: the scene must hold enough
  // shapes, yet reach the screen in few calls.
  EXPECT_LT(stats.drawCalls, 20);
  EXPECT_GT(stats.instances, 16u);
  Png png = shoot("street_portrait.png");
  ASSERT_EQ(png.width, 720);
  ASSERT_EQ(png.height, 1280);
  EXPECT_GT(png.distinctColours(), 40) << "not one flat colour";
  Rect titleRect = title.getComponent<RectTransform>()->screenRect();
  // A tolerance of 0.08 is about 20 steps of 255, which takes in the letters' solid parts and
  // leaves out most blends with the background.
  EXPECT_GT(png.count(titleRect, {1, 0.85f, 0.1f, 1}, 0.08f), 400) << "the title's yellow letters are there";
  // Above the title, the sky; below the middle of the screen, the street.
  EXPECT_GT(png.at(360, 20).b, png.at(360, 20).r);
  // The pixel at (360, 20) stands for the sky. Fewer than 72000 of the strip's 144000 pixels may
  // match it.
  Rect street{0, 700, 720, 200};
  EXPECT_LT(png.count(street, png.at(360, 20), 0.05f), 720 * 200 / 2) << "the 3D street is drawn, not just sky";
}

// Magenta appears nowhere else in the bar's scene. The sphere spans x 1.5 to 3.5, clear of the
// bar, which is 2 wide around x 0, so it cannot spoil the fill counts.
class Ring : public DebugDrawSource {
 public:
  void drawDebug(DebugDraw& draw) const override { draw.wireSphere({2.5f, 2, 0}, 1, {1, 0, 1, 1}); }
};

TEST_F(WindowScene, WorldBarShowsItsFillAndTheOverlayOnlyWhenOn) {
  open(640, 360);
  cityscene::mainCamera(world, {0, 2, -6}, {0, 2, 0});
  // Created dormant so that the image and the bar are fully set up before wake() starts them.
  auto& go = world.createDormant("Bar");
  go.transform().setPosition({0, 2, 0});
  Image& image = go.addComponent<Image>();
  image.color = {0, 1, 0, 1};
  image.fillAmount = 0.5f;
  WorldBar& bar = go.addComponent<WorldBar>();
  bar.width = 2;
  bar.height = 0.4f;
  world.wake(go);
  Ring ring;
  DebugDraw& overlay = world.service<DebugDraw>();
  overlay.join(ring);
  frame();
  Png off = shoot("world_bar.png");
  const Color green{0, 1, 0, 1}, magenta{1, 0, 1, 1};
  // The middle of the window is x 320. The left strip ends before 315 and the right one starts at
  // 325, so the few pixels around the fill's edge count for neither. More than 324 of the left
  // strip's 360 pixels must be green.
  Rect left{270, 176, 45, 8}, right{325, 176, 45, 8};
  EXPECT_GT(off.count(left, green, 0.1f), 45 * 8 * 9 / 10) << "the filled half, left of the middle";
  EXPECT_EQ(off.count(right, green, 0.1f), 0) << "the empty half shows the backing";
  auto brightness = [&](int x, int y) { return off.at(x, y).r + off.at(x, y).g + off.at(x, y).b; };
  // Both points share a column: (347, 180) lies on the empty half at the bar's mid height, (347,
  // 120) above the bar. The sum of channels must drop to less than half.
  EXPECT_LT(brightness(347, 180), brightness(347, 120) * 0.5f) << "a dark backing over the sky";
  EXPECT_EQ(off.count({0, 0, 640, 360}, magenta, 0.1f), 0) << "no overlay unless asked";
  // Nothing but this switch changes between the two pictures, so magenta in the second must come
  // from the overlay.
  overlay.setEnabled(true);
  frame();
  Png on = shoot("world_bar_overlay.png");
  EXPECT_GT(on.count({0, 0, 640, 360}, magenta, 0.1f), 100) << "the wire sphere";
}

TEST_F(WindowScene, MinimapCameraDrawsInItsCornerOverTheMainView) {
  open(640, 360);
  cityscene::city(world, 3, 3, false);
  cityscene::mainCamera(world, {0, 6, -30}, {0, 4, 0});
  cityscene::minimapCamera(world, {0.75f, 0, 0.25f, 0.3f}, {1, 0, 1, 1});
  cityscene::stickman(world, {0, 0, 0}, 0, {0.9f, 0.9f, 0.1f, 1});
  frame();
  EXPECT_EQ(world.service<RenderSystem>().stats().cameras, 2);
  Png png = shoot("minimap_landscape.png");
  // The camera's viewport in pixels: 0.75 * 640 = 480 across, 0.25 * 640 = 160 wide and 0.3 * 360
  // = 108 high, with y 0 at the top edge.
  Rect corner{480, 0, 160, 108};
  Rect elsewhere{0, 0, 480, 108};
  EXPECT_GT(png.count(corner, {1, 0, 1, 1}, 0.05f), 100) << "the minimap's clear colour shows around the city";
  // All 17280 pixels in magenta would mean a cleared corner with no city drawn into it.
  EXPECT_LT(png.count(corner, {1, 0, 1, 1}, 0.05f), 160 * 108) << "and the roofs lie on it";
  EXPECT_EQ(png.count(elsewhere, {1, 0, 1, 1}, 0.05f), 0) << "and nowhere else";
}

// At half the pixels the 3D view lands where it did (the minimap in its corner), while the
// interface's letters are drawn as sharp as at full resolution.
TEST_F(WindowScene, ARenderScaleDrawsTheViewAtFewerPixelsAndTheInterfaceSharp) {
  open(640, 360);
  cityscene::city(world, 3, 3, false);
  cityscene::mainCamera(world, {0, 6, -30}, {0, 4, 0});
  cityscene::minimapCamera(world, {0.75f, 0, 0.25f, 0.3f}, {1, 0, 1, 1});
  Canvas& hud = cityscene::heroCanvas(world);
  auto& title = cityscene::label(world, hud.transform(), "STICK CITY", {0.5f, 0.5f}, {0, 0}, {900, 160}, 110,
                                 {1, 0.85f, 0.1f, 1});
  RenderSystem& rs = world.service<RenderSystem>();
  // Measured once and used for both pictures, so the letters are counted over the same pixels at
  // either scale.
  Rect titleRect = title.getComponent<RectTransform>()->screenRect();
  const Color yellow{1, 0.85f, 0.1f, 1};
  for (int i = 0; i < 3; ++i) frame();  // the view has settled
  Png full = shoot("render_scale_1.png");
  EXPECT_EQ(rs.stats().viewWidth, 640);
  rs.setRenderScale(0.5f);
  EXPECT_EQ(rs.renderScale(), 0.5f);
  for (int i = 0; i < 3; ++i) frame();
  Png half = shoot("render_scale_0.5.png");
  ASSERT_EQ(half.width, 640);
  ASSERT_EQ(half.height, 360);
  // The minimap's corner {480, 0, 160, 108} drawn in by 4 pixels on each side, while the strip
  // beside it stops 10 pixels short. Stretching the half-size view can mix colours along the
  // border, and those pixels belong to neither count.
  Rect corner{484, 4, 152, 100};
  Rect elsewhere{0, 0, 470, 100};
  EXPECT_GT(half.count(corner, {1, 0, 1, 1}, 0.05f), 100) << "the minimap's clear colour still in its corner";
  EXPECT_EQ(half.count(elsewhere, {1, 0, 1, 1}, 0.05f), 0) << "and nowhere else";
  // The view shrinks to 640 * 0.5 = 320 by 360 * 0.5 = 180, though the screenshot keeps the
  // window's size.
  EXPECT_EQ(rs.stats().viewWidth, 320) << "the view is drawn at half the pixels along each side";
  EXPECT_EQ(rs.stats().viewHeight, 180);
  EXPECT_GT(half.distinctColours(), 40) << "and stretched over the window";
  EXPECT_GT(half.at(320, 5).b, half.at(320, 5).r) << "sky at the top, as at full resolution";
  // A tight tolerance, under 8 steps of 255, counts only solid yellow. Letters drawn small and
  // stretched would have wider blended edges and lose part of this count.
  const int sharpFull = full.count(titleRect, yellow, 0.03f), sharpHalf = half.count(titleRect, yellow, 0.03f);
  EXPECT_GT(sharpFull, 300);
  EXPECT_GT(sharpHalf, sharpFull * 9 / 10) << "the letters keep their full-resolution edges";
  rs.setRenderScale(0.1f);
  EXPECT_EQ(rs.renderScale(), 0.25f) << "clamped to the smallest share";
}

TEST_F(WindowScene, CameraDrawnIntoATextureShowsWhereItsRawImageIs) {
  open(640, 360);
  cityscene::city(world, 3, 3, false);
  cityscene::mainCamera(world, {0, 6, -30}, {0, 4, 0});
  Camera& map = cityscene::minimapCamera(world, {0, 0, 1, 1}, {1, 0, 1, 1});
  // The name is the link: the RawImage below asks for the same "map". The viewport {0, 0, 1, 1}
  // then fills the texture and not the window.
  map.targetTexture = "map";
  map.targetSize = {128, 128};
  Canvas& hud = cityscene::canvas(world, "Hud");
  // Anchored at the top left corner: 200 x 200 pixels from (20, 20).
  auto& frameGo = cityscene::uiElement(world, "Map", hud.transform(), {0, 1}, {120, -120}, {200, 200});
  frameGo.addComponent<RawImage>().texture = "map";
  // The first frame shows the texture it drew; later ones the one drawn the frame before.
  frame();
  Png first = shoot("minimap_texture_first.png");
  EXPECT_GT(first.count(frameGo.getComponent<RectTransform>()->screenRect(), {1, 0, 1, 1}, 0.05f), 100);
  frame();
  frame();
  const RenderStats& stats = world.service<RenderSystem>().stats();
  EXPECT_EQ(stats.cameras, 2);
  Png png = shoot("minimap_texture.png");
  Rect shown = frameGo.getComponent<RectTransform>()->screenRect();
  // Everything right of the image, after a gap of 10 pixels: with the image at x 20 to 220 it
  // starts at 230 and is 410 wide. A map camera drawing to the window as well would leave its
  // magenta here.
  Rect elsewhere{shown.x + shown.width + 10, 0, 640 - shown.x - shown.width - 10, 360};
  const int magenta = png.count(shown, {1, 0, 1, 1}, 0.05f);
  EXPECT_GT(magenta, 100) << "the map's clear colour shows around the city";
  EXPECT_LT(magenta, static_cast<int>(shown.width * shown.height)) << "and the roofs lie on it";
  EXPECT_EQ(png.count(elsewhere, {1, 0, 1, 1}, 0.05f), 0) << "and it is not drawn on the screen itself";
}

TEST_F(WindowScene, ATextureCameraWithAnIntervalDrawsEveryOtherFrameAndStaysShown) {
  open(320, 240);
  cityscene::city(world, 2, 2, false);
  cityscene::mainCamera(world, {0, 6, -30}, {0, 4, 0});
  Camera& map = cityscene::minimapCamera(world, {0, 0, 1, 1}, {1, 0, 1, 1});
  map.targetTexture = "map";
  map.targetSize = {64, 64};
  // Asks for a new drawing on every second frame; between them the texture must keep its last
  // picture.
  map.targetInterval = 2;
  Canvas& hud = cityscene::canvas(world, "Hud");
  auto& shown = cityscene::uiElement(world, "Map", hud.transform(), {0, 1}, {120, -120}, {200, 200});
  shown.addComponent<RawImage>().texture = "map";
  // Cameras drawn in each frame: 2 when the map was drawn again, 1 when only the main view was.
  std::vector<int> cameras;
  for (int i = 0; i < 6; ++i) {
    frame();
    cameras.push_back(world.service<RenderSystem>().stats().cameras);
    // The same file is overwritten each time round, which is fine because shoot() has read it back
    // before the next frame.
    Png png = shoot("minimap_interval.png");
    EXPECT_GT(png.count(shown.getComponent<RectTransform>()->screenRect(), {1, 0, 1, 1}, 0.05f), 20)
        << "frame " << i << ": the map shows whether or not it was drawn again";
  }
  // Drawn at once (nothing to show before), then on every other frame.
  EXPECT_EQ(cameras.front(), 2);
  // A strict 2, 1, 2, 1, 2, 1 gives three ones. At least two are asked for, so 2, 2, 1, 2, 1, 2
  // passes as well.
  EXPECT_GE(std::count(cameras.begin(), cameras.end(), 1), 2);
  for (size_t i = 1; i < cameras.size(); ++i) {
    if (cameras[i - 1] == 1) {
      EXPECT_EQ(cameras[i], 2) << "frame " << i << ": never two frames without drawing";
    }
  }
}

TEST_F(WindowScene, SettledBuildingsLookTheSameOnceBatched) {
  open(480, 360);
  cityscene::city(world, 3, 3);
  cityscene::mainCamera(world, {-40, 5, 0}, {0, 3, 0});
  frame();
  Png before = shoot("batched_before.png");
  // The <= makes this kSettleFrames + 1 frames, one more than the settling time, so the baking has
  // happened when bakedCount() is asked.
  for (int i = 0; i <= StaticBatches::kSettleFrames; ++i) frame();
  ASSERT_GT(world.service<RenderSystem>().batches().bakedCount(), 8u);
  Png after = shoot("batched_after.png");
  ASSERT_EQ(before.rgb.size(), after.rgb.size());
  size_t differing = 0;
  for (size_t i = 0; i < before.rgb.size(); i += 3) {
    int d = 0;
    // The bytes are promoted to int before the subtraction, so a negative difference is kept and
    // abs() works. d ends as the largest difference among the three channels.
    for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(before.rgb[i + c] - after.rgb[i + c]));
    differing += d > 24;
  }
  // size / 3 is the number of pixels, 480 * 360 = 172800, so fewer than 1728 may differ by more
  // than 24 steps.
  EXPECT_LT(differing, before.rgb.size() / 3 / 100) << "under 1% of the pixels change";
}

// Shapes knocked out of settled patches: one shares its batch, which is rewritten in its slot
// of the shared buffers; the other is alone on its layer there, so its batch empties and leaves
// its slot between two drawn ones. Both must draw exactly as once every slot is laid out and
// uploaded afresh.
TEST_F(WindowScene, BatchesChangedInPlaceDrawAsFreshOnes) {
  open(480, 360);
  cityscene::city(world, 3, 3);
  cityscene::mainCamera(world, {-40, 5, 0}, {0, 3, 0});
  MeshRenderer& kiosk =
      cityscene::shape(world, "Kiosk", PrimitiveMesh::Box, {-31, 2, 2}, {3, 4, 3}, {0.8f, 0.2f, 0.2f, 1});
  MeshRenderer& stall =
      cityscene::shape(world, "Stall", PrimitiveMesh::Box, {-30, 1, -4}, {2, 2, 2}, {0.2f, 0.3f, 0.9f, 1});
  // A layer of its own keeps the stall out of the batches of the other shapes.
  stall.gameObject().setLayer(1);
  for (int i = 0; i <= StaticBatches::kSettleFrames; ++i) frame();
  const StaticBatches& batches = world.service<RenderSystem>().batches();
  ASSERT_TRUE(batches.isBaked(kiosk));
  ASSERT_TRUE(batches.isBaked(stall));
  // Kept to tell the two cases apart: the number must stay the same while slots are reused and
  // differ once all are laid out again.
  const uint64_t layout = batches.layoutVersion();
  Png whole = shoot("in_place_whole.png");
  // The shapes are moved and not destroyed, so they can settle and be baked again at the far
  // place, which is checked further down.
  kiosk.transform().setPosition({-3000, 2, 2});  // far behind the camera
  stall.transform().setPosition({-3000, 1, -4});
  frame();
  ASSERT_EQ(batches.layoutVersion(), layout) << "rewritten and freed in their slots";
  ASSERT_FALSE(batches.freed().empty());
  Png gone = shoot("in_place_gone.png");
  // A crowd far behind the camera too big for the room left: every slot is laid out anew.
  for (int i = 0; i < 600; ++i)
    cityscene::shape(world, "Crowd", PrimitiveMesh::Box,
                     {-3000 + static_cast<float>(i % 30), 0.5f, static_cast<float>(i / 30)}, Vector3::one(),
                     Color::white());
  // The 600 boxes, 20 rows of 30, need the full settling time too before they are batched and push
  // the layout over.
  for (int i = 0; i <= StaticBatches::kSettleFrames; ++i) frame();
  ASSERT_TRUE(batches.isBaked(kiosk));
  ASSERT_NE(batches.layoutVersion(), layout) << "every slot anew";
  ASSERT_TRUE(batches.freed().empty());
  Png fresh = shoot("in_place_fresh.png");
  ASSERT_EQ(gone.rgb.size(), whole.rgb.size());
  ASSERT_EQ(fresh.rgb.size(), whole.rgb.size());
  size_t went = 0, changed = 0;
  for (size_t i = 0; i < whole.rgb.size(); i += 3) {
    // Red and blue are enough to notice a red kiosk and a blue stall going. The second count
    // compares all three channels, as not one pixel may differ between the reused slots and the
    // fresh ones.
    went += whole.rgb[i] != gone.rgb[i] || whole.rgb[i + 2] != gone.rgb[i + 2];
    changed +=
        gone.rgb[i] != fresh.rgb[i] || gone.rgb[i + 1] != fresh.rgb[i + 1] || gone.rgb[i + 2] != fresh.rgb[i + 2];
  }
  EXPECT_GT(went, 1000u) << "both were in view and went";
  EXPECT_EQ(changed, 0u);
}

TEST_F(WindowScene, OpenGlEsShadersCompileAndDraw) {
  WindowOptions options;
  options.vsync = false;
  options.gles = true;
  // Opens the window itself instead of through open(), because a driver without OpenGL ES should
  // skip this test and not fail it.
  if (!window.open("Stick City ES", 320, 240, options)) GTEST_SKIP() << "this driver offers no OpenGL ES 3.0 context";
  EXPECT_EQ(window.dialect(), GlslDialect::Es300);
  // Must exist before attach(), so that a message logged while attaching can be shown with the
  // failure.
  LogCapture log;
  ASSERT_TRUE(world.service<RenderSystem>().attach(window)) << (log.entries().empty() ? "" : log.entries()[0].text);
  cityscene::city(world, 2, 2);
  cityscene::mainCamera(world, {-30, 4, 0}, {0, 2, 0});
  Canvas& c = cityscene::canvas(world, "Canvas");
  cityscene::label(world, c.transform(), "ES", {0.5f, 0.5f}, {0, 0}, {400, 200}, 150, {1, 1, 1, 1});
  frame();
  Png png = shoot("gles_small.png");
  EXPECT_GT(png.distinctColours(), 20);
}

TEST_F(WindowScene, MouseClickAtScreenPointPressesTheButtonThere) {
  open(540, 960);
  Canvas& c = cityscene::canvas(world, "Canvas");
  Button& left =
      cityscene::button(world, c.transform(), "Left", {0.5f, 0.5f}, {-250, 0}, {400, 200}, {0.2f, 0.6f, 0.2f, 1}, "L");
  Button& right =
      cityscene::button(world, c.transform(), "Right", {0.5f, 0.5f}, {250, 0}, {400, 200}, {0.2f, 0.2f, 0.6f, 1}, "R");
  frame();
  Rect r = right.getComponent<RectTransform>()->screenRect();
  // SDL reports window points; this window has one pixel per point.
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = static_cast<int>(r.x + r.width / 2);
  down.button.y = static_cast<int>(r.y + r.height / 2);
  down.button.windowID = 0;
  // The event waits in SDL's queue until the next frame() pumps it, so the button reacts only
  // after that call.
  SDL_PushEvent(&down);
  frame();
  EXPECT_TRUE(right.isPressed());
  EXPECT_FALSE(left.isPressed());
  frame();
  EXPECT_TRUE(right.isPressed()) << "held until the button comes up";
  // Copying the press keeps its button and position, so the release happens at the same point.
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&up);
  frame();
  EXPECT_FALSE(right.isPressed());
}

TEST_F(WindowScene, AFingerPressesOnceEvenWhenTheSystemAlsoSendsAMouseClick) {
  open(540, 960);
  Canvas& c = cityscene::canvas(world, "Canvas");
  Button& b = cityscene::button(world, c.transform(), "Punch", {0.5f, 0.5f}, {0, 0}, {400, 400}, Color::white(), "P");
  frame();
  Rect r = b.getComponent<RectTransform>()->screenRect();
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  // SDL gives finger positions as shares of the window from 0 to 1, not in points. The button sits
  // in the middle, so this comes to 270 / 540 = 0.5 and 480 / 960 = 0.5.
  finger.tfinger.x = (r.x + r.width / 2) / 540.0f;
  finger.tfinger.y = (r.y + r.height / 2) / 960.0f;
  SDL_PushEvent(&finger);
  // What a system that turns touches into mouse clicks would add.
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  // SDL's mark for a mouse event made from a touch. The point is 10 pixels inside the button's
  // corner, so the click would count as a second press if the mark were ignored.
  mouse.button.which = SDL_TOUCH_MOUSEID;
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = static_cast<int>(r.x + 10);
  mouse.button.y = static_cast<int>(r.y + 10);
  SDL_PushEvent(&mouse);
  frame();
  EXPECT_TRUE(b.isPressed());
  EXPECT_EQ(world.service<WindowInput>().pointers().heldCount(), 1u) << "only the finger holds it";
  // SDL copies a pushed event into its queue, so the struct can be reused. The finger id stays 3,
  // which ties the lift to the press.
  finger.type = SDL_FINGERUP;
  SDL_PushEvent(&finger);
  frame();
  EXPECT_FALSE(b.isPressed()) << "lifting the finger lets go, with no mouse press left behind";
  EXPECT_EQ(world.service<WindowInput>().pointers().heldCount(), 0u);
}

TEST_F(WindowScene, FocusLossPausesTheAppAndReturnResumes) {
  open(320, 240);
  struct PauseProbe : Behaviour {
    std::vector<bool> calls;
    void OnApplicationPause(bool p) override { calls.push_back(p); }
  };
  auto& probe = world.createObject("probe").addComponent<PauseProbe>();
  std::vector<bool> notified;
  // The listener writes to a local vector by reference and AppState outlives the test, so it has
  // to be removed before the test ends.
  int id = AppState::addListener([&](bool p) { notified.push_back(p); });
  frame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  // Pushed twice on purpose: the second loss changes nothing and must not be reported again.
  SDL_PushEvent(&e);
  frame();
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  frame();
  AppState::removeListener(id);
  // Whatever focus events the window system sent on its own, each change is told once.
  ASSERT_GE(probe.calls.size(), 2u);
  // Only the last two calls are pinned down, since real focus events may have added earlier ones.
  // The list must end with pause, then resume.
  EXPECT_EQ(probe.calls[probe.calls.size() - 2], true);
  EXPECT_EQ(probe.calls.back(), false);
  // The component and the listener must have heard the same changes in the same order.
  EXPECT_EQ(notified, probe.calls);
}

TEST_F(WindowScene, ResizingChangesTheScreenSize) {
  open(400, 300);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // The current GL window is the one the fixture opened.
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 500, 700);
  SDL_PushEvent(&e);
  // A window system may apply the new size late, so this tries up to five times with 20 ms
  // between, and stops as soon as the width is right.
  for (int i = 0; i < 5 && Screen::width() != 500; ++i) {
    SDL_Delay(20);
    frame();
  }
  EXPECT_EQ(Screen::width(), 500);
  EXPECT_EQ(Screen::height(), 700);
}

// Without a display, run the window tests again inside a virtual X server with software GL.
TEST(WindowUnderXvfb, RunsTheWindowTests) {
  if (Window::displayAvailable()) GTEST_SKIP() << "a display is here; the window tests ran directly";
  // The command below sets this variable. Finding it here without a display means the virtual
  // server did not come up, and failing now keeps the program from starting itself over and over.
  if (std::getenv("SC_UNDER_XVFB")) FAIL() << "xvfb-run started but no display is reachable";
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  testsupport::TempDir dir;
  auto log = dir / "window-tests.log";
  // On Linux this link names the running program, so the second run uses the same build wherever
  // it was started from.
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // With -a, xvfb-run picks a free server number, so runs side by side do not clash. The filter
  // leaves this test out of the inner run, and both output streams go to the log.
  std::string cmd = "SC_UNDER_XVFB=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24' '" + self +
                    "' --gtest_filter='WindowScene.*' > '" + log.string() + "' 2>&1";
  int status = std::system(cmd.c_str());
  std::string output = testsupport::readFile(log);
  EXPECT_EQ(status, 0) << output;
  // GoogleTest also exits with 0 when tests were skipped, so the status alone proves too little.
  // One skipped test, the OpenGL ES one included, fails this check.
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
  EXPECT_NE(output.find("PASSED"), std::string::npos) << output;
}

}  // namespace
