// The colour pictures of assets/sprites: packed into one sheet, found by name, drawn from their
// own run of the user interface, and a bad file said and left out.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Gui.h"
#include "tests/render/CityScene.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Four bytes per pixel, row after row, so a 64 by 32 picture holds 8192 bytes.
SpriteSheet::Picture solid(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  SpriteSheet::Picture p{name, w, h, {}};
  for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, a});
  return p;
}

// The RGBA of the sheet at a texture coordinate.
std::array<uint8_t, 4> at(const SpriteSheet& sheet, float u, float v) {
  // Truncating picks the texel that contains the coordinate. Both u and v must stay below 1, as 1
  // would land one past the last column or row; the tests ask only for the middle of a region.
  const int x = static_cast<int>(u * static_cast<float>(sheet.width()));
  const int y = static_cast<int>(v * static_cast<float>(sheet.height()));
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(sheet.width()) + static_cast<size_t>(x)) * 4;
  return {sheet.pixels()[i], sheet.pixels()[i + 1], sheet.pixels()[i + 2], sheet.pixels()[i + 3]};
}

TEST(SpriteSheet, PacksEachPictureWhereItsRegionSaysAndFindsItByName) {
  SpriteSheet sheet;
  ASSERT_EQ(sheet.pack({solid("Red", 64, 32, 255, 0, 0, 255), solid("clear-blue", 20, 40, 0, 0, 255, 128)}), 2);
  const SpriteInfo* red = sheet.sprite("red");
  const SpriteInfo* blue = sheet.sprite("CLEAR-BLUE");
  ASSERT_NE(red, nullptr) << "names are kept in lower case and found in any case";
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(sheet.sprite("green"), nullptr);
  EXPECT_EQ(red->width, 64);
  EXPECT_EQ(blue->height, 40);
  // The region stops half a texel inside the picture on every side.
  EXPECT_NEAR((red->region.u1 - red->region.u0) * static_cast<float>(sheet.width()), 63, 1e-3);
  EXPECT_NEAR((red->region.v1 - red->region.v0) * static_cast<float>(sheet.height()), 31, 1e-3);
  const float mu = (red->region.u0 + red->region.u1) / 2, mv = (red->region.v0 + red->region.v1) / 2;
  EXPECT_EQ(at(sheet, mu, mv), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  const float bu = (blue->region.u0 + blue->region.u1) / 2, bv = (blue->region.v0 + blue->region.v1) / 2;
  // The half-clear blue comes back as 255 with alpha 128, so packing does not multiply colour by
  // alpha.
  EXPECT_EQ(at(sheet, bu, bv), (std::array<uint8_t, 4>{0, 0, 255, 128}));
  // Regions never touch: a clear border keeps filtering from mixing neighbours.
  const bool apart = red->region.u1 < blue->region.u0 || blue->region.u1 < red->region.u0 ||
                     red->region.v1 < blue->region.v0 || blue->region.v1 < red->region.v0;
  EXPECT_TRUE(apart);
  // Subtracting 1 flips the lowest set bit and those below it, so the AND is zero only when a
  // single bit was set: 64 & 63 is 0, but 96 & 95 is 64.
  EXPECT_EQ(sheet.height() & (sheet.height() - 1), 0) << "a power of two";
}

TEST(SpriteSheet, AFileThatCannotBeReadOrDoesNotFitIsSaidAndLeftOut) {
  LogCapture log;
  const std::filesystem::path dir = testing::TempDir() + "/sprite-sheet-test";
  // Files left by an earlier run would otherwise be loaded too and upset the count of 0.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "broken.png") << "not a picture";
  std::ofstream(dir / "notes.txt") << "not a png at all, and not looked at";
  SpriteSheet sheet;
  EXPECT_EQ(sheet.load(dir), 0);
  EXPECT_TRUE(sheet.empty());
  EXPECT_TRUE(log.contains("cannot read the sprite"));
  EXPECT_TRUE(log.contains("broken.png"));
  EXPECT_FALSE(log.contains("notes.txt"));
  EXPECT_EQ(sheet.load(dir / "missing"), 0) << "no folder is an empty sheet";

  // Emptied so that the next check can only be met by a message from pack.
  log.clear();
  // One pixel wider than the sheet is enough to be refused, and the refusal does not stop the
  // picture after it from being packed.
  EXPECT_EQ(sheet.pack({solid("huge", SpriteSheet::kWidth + 1, 8, 1, 2, 3, 255), solid("small", 8, 8, 1, 2, 3, 255)}),
            1);
  EXPECT_TRUE(log.contains("'huge' does not fit"));
  EXPECT_NE(sheet.sprite("small"), nullptr);
}

TEST(SpriteSheet, TheShippedPicturesAllLoad) {
  LogCapture log;
  SpriteSheet sheet;
  const int count = sheet.load(testsupport::sourceDir() / "assets" / "sprites");
  EXPECT_GT(count, 0);
  // The message is only built when the check fails, so front() is read only when there is an
  // entry.
  EXPECT_TRUE(log.entries().empty()) << log.entries().front().text;
  for (const char* name : {"title-logo", "promo-racer", "promo-heroes", "icon-punch", "icon-pause"})
    EXPECT_NE(sheet.sprite(name), nullptr) << name;
}

// Gives each test its own world, canvas, atlas and a sheet holding one picture of 200 by 50, a 4
// to 1 shape that the aspect test relies on.
class SheetDrawListTest : public testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1080, 1920);
    canvas = &cityscene::canvas(world, "Canvas");
    sheet.pack({solid("wide", 200, 50, 10, 20, 30, 255)});
    atlas.build();
  }
  // GUI commands are kept outside the fixture, so a new pass is begun to keep this test's boxes
  // out of the next one.
  void TearDown() override { Gui::beginPass(); }
  Image& image(const std::string& sprite, Vector2 size) {
    // Every image sits at the canvas centre, so they overlap and are told apart by their order in
    // the draw list, which follows the order of creation.
    auto& go = cityscene::uiElement(world, "Picture " + sprite, canvas->transform(), {0.5f, 0.5f}, {0, 0}, size);
    auto& img = go.addComponent<Image>();
    img.sprite = sprite;
    return img;
  }
  World world;
  Canvas* canvas = nullptr;
  UiAtlas atlas;
  SpriteSheet sheet;
  // Declared last because it is built from the atlas and the sheet, which must exist before it and
  // outlive it. Both are filled later, in SetUp, before any build.
  UiDrawList list{atlas, &sheet};
};

TEST_F(SheetDrawListTest, APictureSharesTheAtlasRunAndNamesTheSheetOnItsCorners) {
  image("", {100, 100});
  image("wide", {400, 100});
  image("circle", {100, 100});  // the atlas's own sprite
  // Begun before the box is added, so the command list holds that box alone.
  Gui::beginPass();
  Gui::box({10, 10, 50, 50}, "wide");  // a GUI box showing a picture
  list.build(world, Gui::commands());
  ASSERT_EQ(list.batches().size(), 1u) << "atlas and sheet are bound together: one draw";
  EXPECT_EQ(list.batches()[0].count, list.vertices().size());
  EXPECT_EQ(list.batches()[0].texture, "");
  ASSERT_EQ(list.quadCount(), 4u);
  // The GUI box first, then the canvas in order: the panel, the picture, the circle.
  const UiSource expected[] = {UiSource::Sheet, UiSource::Atlas, UiSource::Sheet, UiSource::Atlas};
  // Each quad is two triangles, six vertices, so quad 2 covers vertices 12 to 17.
  for (size_t q = 0; q < 4; ++q)
    for (size_t i = q * 6; i < q * 6 + 6; ++i) EXPECT_EQ(list.vertices()[i].source, expected[q]) << "quad " << q;
  // Quads 0 and 2 show the picture. Their corners must carry the region's own edges unchanged,
  // hence the exact comparison.
  const AtlasRegion wide = sheet.sprite("wide")->region;
  for (size_t q : {size_t{0}, size_t{2}})
    for (size_t i = q * 6; i < q * 6 + 6; ++i) {
      const UiVertex& v = list.vertices()[i];
      EXPECT_TRUE(v.u == wide.u0 || v.u == wide.u1) << v.u;
      EXPECT_TRUE(v.v == wide.v0 || v.v == wide.v1) << v.v;
    }
}

TEST_F(SheetDrawListTest, KeepingTheAspectCentresThePictureInItsRectangle) {
  struct Case {
    bool keep;
    Vector2 size;
    float width, height;
  };
  // At 4 to 1, a 400 by 400 rectangle is limited by its width and shows 400 by 100, and a 100 by
  // 400 one shows 100 by 25. Without keeping the aspect, the picture fills the rectangle.
  for (Case c :
       {Case{false, {400, 400}, 400, 400}, Case{true, {400, 400}, 400, 100}, Case{true, {100, 400}, 100, 25}}) {
    SCOPED_TRACE(c.keep);
    Image& img = image("wide", c.size);
    img.preserveAspect = c.keep;
    list.build(world, {});
    ASSERT_EQ(list.quadCount(), 1u);
    // The bounds start inside out, so the first vertex replaces all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const UiVertex& v : list.vertices()) {
      x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    const Rect r = img.gameObject().getComponent<RectTransform>()->screenRect();
    // The expected size is in canvas units, and r.width / c.size.x is the scale from those to the
    // screen.
    EXPECT_NEAR(x1 - x0, c.width * r.width / c.size.x, 1e-3);
    EXPECT_NEAR(y1 - y0, c.height * r.height / c.size.y, 1e-3);
    EXPECT_NEAR((x0 + x1) / 2, r.x + r.width / 2, 1e-3);
    EXPECT_NEAR((y0 + y1) / 2, r.y + r.height / 2, 1e-3);
    // Switched off so the next case again finds a single quad in the list.
    img.gameObject().setActive(false);
  }
}

}  // namespace
