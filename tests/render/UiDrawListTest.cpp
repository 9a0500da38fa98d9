/*
 * Checks how text becomes positioned glyph quads, and how the canvases of a World and the recorded
 * Gui commands become one vertex list cut into runs by texture. The drawing tests set up elements,
 * call build and read the vertices back in draw order. A quad is six vertices, so index 6 is the
 * first corner of the second quad and index 12 of the third. Each build starts the list afresh,
 * which lets a test change an element and build again on the same list. Screen y grows downwards
 * throughout, so a larger y is lower on the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Gui.h"
#include "tests/render/CityScene.h"

using namespace engine;

namespace {

// Both statics are initialised on the first call, so the font is read and packed once for the
// whole run. The check on the result runs on every call, so a missing font is reported in each
// test that asks for the atlas, not just in the first.
const UiAtlas& atlas() {
  static UiAtlas a;
  static bool built = [] { return a.build(); }();
  EXPECT_TRUE(built) << "DejaVu Sans is missing: install fonts-dejavu-core";
  return a;
}

// Smallest rectangle around the vertices in [from, to), with the end clamped to the list's size.
// Pass 6 and 12 to measure the second quad alone. An empty range leaves the starting extremes in
// place and returns a negative width and height, so check the quad count first.
Rect bounds(const std::vector<UiVertex>& v, size_t from = 0, size_t to = SIZE_MAX) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (size_t i = from; i < std::min(to, v.size()); ++i) {
    x0 = std::min(x0, v[i].x);
    y0 = std::min(y0, v[i].y);
    x1 = std::max(x1, v[i].x);
    y1 = std::max(y1, v[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST(TextLayout, CharactersSitInsideTheRectangleByAnchor) {
  Rect r{100, 200, 600, 100};
  auto centred = TextLayout::layout(atlas(), "Level 1", 40, r, TextAnchor::MiddleCenter, false);
  ASSERT_EQ(centred.size(), 6u) << "seven characters, the space draws nothing";
  auto left = TextLayout::layout(atlas(), "Level 1", 40, r, TextAnchor::UpperLeft, false);
  EXPECT_NEAR(left.front().screen.x, r.x, 6);
  EXPECT_LT(left.front().screen.y, centred.front().screen.y);
  // The middle of the drawn text is halfway between the first glyph's left edge and the last
  // glyph's right edge. It should fall near 100 + 600 / 2 = 400; the tolerance is there because
  // glyph shapes do not fill their advance evenly.
  float middle = (centred.front().screen.x + centred.back().screen.x + centred.back().screen.width) / 2;
  EXPECT_NEAR(middle, r.x + r.width / 2, 4);
  for (const GlyphQuad& g : centred) {
    EXPECT_GE(g.screen.y, r.y);
    EXPECT_LE(g.screen.y + g.screen.height, r.y + r.height);
  }
}

TEST(TextLayout, WordsWrapAtTheWidthAndNewlinesBreak) {
  Rect narrow{0, 0, 200, 400};
  auto wrapped = TextLayout::layout(atlas(), "NOT ENOUGH CASH", 40, narrow, TextAnchor::UpperLeft, false);
  float firstLine = wrapped.front().screen.y;
  // Counts line starts: a glyph about as far left as the first one and clearly below it. The 10
  // pixel margin keeps small differences in glyph tops on one line from counting as a new line.
  // The search skips the first glyph, which the leading 1 stands for, so three words on three
  // lines give 1 + 2.
  int lines = 1 + static_cast<int>(std::count_if(wrapped.begin() + 1, wrapped.end(), [&](const GlyphQuad& g) {
                return g.screen.x < wrapped.front().screen.x + 1 && g.screen.y > firstLine + 10;
              }));
  EXPECT_EQ(lines, 3);
  for (const GlyphQuad& g : wrapped) EXPECT_LE(g.screen.x + g.screen.width, narrow.width + 2);
  auto broken = TextLayout::layout(atlas(), "A\nB", 40, {0, 0, 1000, 400}, TextAnchor::UpperLeft, false);
  ASSERT_EQ(broken.size(), 2u);
  EXPECT_GT(broken[1].screen.y, broken[0].screen.y + 30);
}

TEST(TextLayout, Utf8DecodesAndBrokenBytesAreMarked) {
  // The two bytes join as (0x03 << 6) | 0x29 = 0xE9, one code point.
  EXPECT_EQ(TextLayout::decodeUtf8("a\xC3\xA9"), (std::vector<uint32_t>{'a', 0xE9}));
  // A lead byte with nothing after it gives a single replacement character, and the decoder must
  // not read past the end.
  EXPECT_EQ(TextLayout::decodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
  // 0xFF can never start a sequence, so it alone is replaced and decoding resumes at the next
  // byte. The escape ends before the x because x is not a hex digit; a letter from a to f there
  // would be swallowed into it.
  EXPECT_EQ(TextLayout::decodeUtf8("\xFFx"), (std::vector<uint32_t>{0xFFFD, 'x'}));
  // A character outside the baked set draws as a question mark rather than nothing.
  EXPECT_EQ(TextLayout::layout(atlas(), "\xE2\x82\xAC", 40, {0, 0, 100, 100}, TextAnchor::UpperLeft, false).size(), 1u);
}

// Gives each test its own World, canvas and list on a screen of fixed size. The literal positions
// in the tests depend on that size: an element anchored at the middle with no offset is centred on
// (540, 960).
class UiDrawListTest : public testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1080, 1920);
    canvas = &cityscene::canvas(world, "Canvas");
  }
  // Gui is used through static calls and so outlives the fixture's World. Beginning a new pass
  // here keeps one test's boxes and rotation from reaching the next.
  void TearDown() override { Gui::beginPass(); }
  World world;
  Canvas* canvas = nullptr;
  UiDrawList list{atlas()};
};

TEST_F(UiDrawListTest, FilledBarShowsItsFillAmount) {
  auto& go = cityscene::uiElement(world, "Health", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {400, 40});
  auto& img = go.addComponent<Image>();
  img.type = ImageType::Filled;
  img.fillAmount = 0.25f;
  list.build(world, {});
  ASSERT_EQ(list.quadCount(), 1u);
  Rect r = go.getComponent<RectTransform>()->screenRect();
  Rect drawn = bounds(list.vertices());
  EXPECT_FLOAT_EQ(drawn.x, r.x);
  // A quarter of the 400 pixel width. The left edge stays put, so the bar is cut from the right.
  EXPECT_FLOAT_EQ(drawn.width, 100);
  img.fillMethod = FillMethod::Vertical;
  list.build(world, {});
  drawn = bounds(list.vertices());
  // A quarter of the 40 pixel height. The bottom edge stays put, so the top of the drawn part lies
  // 30 pixels below the element's top.
  EXPECT_FLOAT_EQ(drawn.height, 10);
  EXPECT_FLOAT_EQ(drawn.y + drawn.height, r.y + r.height) << "a vertical bar fills from the bottom";
  // An empty bar must give no quad at all, not one of zero width.
  img.fillAmount = 0;
  list.build(world, {});
  EXPECT_EQ(list.quadCount(), 0u);
}

TEST_F(UiDrawListTest, WhatCannotBeSeenIsNotDrawn) {
  // Clear touch areas fill as many pixels as painted ones on a software renderer; they add nothing.
  struct Case {
    const char* what;
    float alpha;
    // Quads expected from each element, not in total; the scene holds three.
    size_t quads;
  };
  // 1/255 is the smallest step above zero in an 8-bit channel. It must still draw, so the cut-off
  // is exactly clear and not merely faint.
  for (const Case& c : {Case{"clear", 0, 0}, Case{"faintest", 1.0f / 255, 1}, Case{"half", 0.5f, 1}}) {
    SCOPED_TRACE(c.what);
    World w;
    Canvas& hud = cityscene::canvas(w, "Hud");
    auto& area = cityscene::uiElement(w, "Area", hud.transform(), {0.5f, 0.5f}, {0, 0}, {400, 400});
    area.addComponent<Image>().color = {1, 1, 1, c.alpha};
    auto& bar = cityscene::uiElement(w, "Bar", hud.transform(), {0.5f, 0.5f}, {0, 300}, {400, 40});
    // A plain image, a filled image and a raw image are all present, so each kind of element has
    // to leave out its clear quads.
    auto& fill = bar.addComponent<Image>();
    fill.type = ImageType::Filled;
    fill.fillAmount = 0.5f;
    fill.color = {1, 0, 0, c.alpha};
    auto& map = cityscene::uiElement(w, "Map", hud.transform(), {0.5f, 0.5f}, {0, -300}, {200, 200});
    auto& raw = map.addComponent<RawImage>();
    raw.texture = "map";
    raw.color = {1, 1, 1, c.alpha};
    UiDrawList l{atlas()};
    l.build(w, {});
    EXPECT_EQ(l.quadCount(), 3 * c.quads);
    for (const UiBatch& b : l.batches()) EXPECT_GT(b.count, 0u) << "no empty run";
  }
}

TEST_F(UiDrawListTest, PressedButtonsDarkenAndUnavailableOnesFade) {
  Button& b =
      cityscene::button(world, canvas->transform(), "Punch", {0.5f, 0.5f}, {0, 0}, {200, 200}, Color::white(), "");
  list.build(world, {});
  ASSERT_FALSE(list.vertices().empty());
  EXPECT_FLOAT_EQ(list.vertices()[0].color.r, 1.0f);
  b.pointerDown();
  list.build(world, {});
  EXPECT_LT(list.vertices()[0].color.r, 0.8f);
  // The press is released first, so the last build shows the unavailable look by itself.
  b.pointerUp(false);
  b.interactable = false;
  list.build(world, {});
  EXPECT_LT(list.vertices()[0].color.a, 0.6f);
}

TEST_F(UiDrawListTest, HiddenElementsAndLowerCanvasesOrder) {
  auto& panel = cityscene::uiElement(world, "Panel", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {300, 300});
  panel.addComponent<Image>().color = Color::red();
  Canvas& top = cityscene::canvas(world, "Top", 10);
  cityscene::uiElement(world, "Cover", top.transform(), {0.5f, 0.5f}, {0, 0}, {100, 100}).addComponent<Image>().color =
      Color::green();
  list.build(world, {});
  ASSERT_EQ(list.quadCount(), 2u);
  EXPECT_EQ(list.vertices()[0].color, Color::red()) << "the lower canvas first";
  // The red panel was created first and also belongs to the lower canvas; the green one comes
  // second because its canvas was given order 10.
  EXPECT_EQ(list.vertices()[6].color, Color::green());
  panel.setActive(false);
  list.build(world, {});
  EXPECT_EQ(list.quadCount(), 1u);
}

TEST_F(UiDrawListTest, OnlyAChangeOfRenderTextureSplitsTheDraw) {
  struct Case {
    std::vector<const char*> maps;  // the raw images' textures, between panels
    std::vector<const char*> runs;  // the render texture each run needs
  };
  // Panels around each raw image. The atlas and the sheet are always bound, so a run ends
  // only where a second, different render texture is needed; a raw image without a texture
  // name shows nothing.
  for (const Case& c : {Case{{"minimap"}, {"minimap"}}, Case{{""}, {""}}, Case{{"minimap", "minimap"}, {"minimap"}},
                        Case{{"minimap", "mirror"}, {"minimap", "mirror"}},
                        Case{{"minimap", "mirror", "minimap"}, {"minimap", "mirror", "minimap"}}}) {
    SCOPED_TRACE(c.maps.size());
    World w;
    Canvas& root = cityscene::canvas(w, "Canvas");
    // Sibling order fixes the quad order: Below, then a Map and an Above for each entry. With
    // minimap and mirror, the first run holds Below, Map and Above, 18 vertices, and the second
    // starts at 18 with the remaining 12.
    cityscene::uiElement(w, "Below", root.transform(), {0.5f, 0.5f}, {0, 0}, {300, 300}).addComponent<Image>();
    std::vector<GameObject*> maps;
    for (const char* texture : c.maps) {
      auto& mapGo = cityscene::uiElement(w, "Map", root.transform(), {0.5f, 0.5f}, {0, 0}, {200, 100});
      mapGo.addComponent<RawImage>().texture = texture;
      maps.push_back(&mapGo);
      cityscene::uiElement(w, "Above", root.transform(), {0.5f, 0.5f}, {0, 0}, {50, 50}).addComponent<Image>();
    }
    UiDrawList l{atlas()};
    l.build(w, {});
    ASSERT_EQ(l.batches().size(), c.runs.size());
    size_t total = 0;
    for (size_t i = 0; i < c.runs.size(); ++i) {
      const UiBatch& b = l.batches()[i];
      EXPECT_EQ(b.first, total) << "runs follow each other";
      EXPECT_EQ(b.texture, c.runs[i]);
      total += b.count;
    }
    EXPECT_EQ(total, l.vertices().size());
    // Each shown raw image is a quad of its own source in the run of its texture: the whole
    // texture, its bottom row (v = 0) at the bottom of the rectangle. The panels sample the atlas.
    size_t views = 0;
    for (size_t i = 0; i < l.vertices().size(); ++i) {
      const UiVertex& v = l.vertices()[i];
      if (v.source != UiSource::View) continue;
      ++views;
      // Quad 1 gives (1 - 1) / 2 = 0 and quad 3 gives (3 - 1) / 2 = 1. If quad 0 were wrongly a
      // view, the unsigned subtraction would wrap to a huge number and the next check would stop
      // the test. This mapping needs every map before this one to be drawn, so a case mixing shown
      // and hidden maps would break it.
      const size_t quad = (i / 6 - 1) / 2;  // panel, then map and panel by turns
      ASSERT_LT(quad, maps.size());
      const Rect r = maps[quad]->getComponent<RectTransform>()->screenRect();
      EXPECT_FLOAT_EQ(v.u, v.x > r.x + r.width / 2 ? 1.0f : 0.0f);
      // Screen y grows downwards while v grows upwards, so corners in the lower half take 0 and
      // those in the upper half take 1. Swapping them would show the view upside down.
      EXPECT_FLOAT_EQ(v.v, v.y > r.y + r.height / 2 ? 0.0f : 1.0f);
      const auto run = std::find_if(l.batches().begin(), l.batches().end(),
                                    [&](const UiBatch& b) { return i >= b.first && i < b.first + b.count; });
      ASSERT_NE(run, l.batches().end());
      EXPECT_EQ(run->texture, std::string(c.maps[quad]));
    }
    const size_t shown = std::count_if(c.maps.begin(), c.maps.end(), [](const char* t) { return *t != 0; });
    EXPECT_EQ(views, shown * 6);
    // One panel below, then a map and a panel per entry, less the maps that show nothing. Three
    // shown maps give 1 + 6 - 0 = 7.
    EXPECT_EQ(l.quadCount(), 1 + c.maps.size() * 2 - (c.maps.size() - shown));
  }
}

TEST_F(UiDrawListTest, GuiBoxesTurnAboutTheirPivot) {
  Gui::beginPass();
  Gui::rotateAroundPivot(90, {500, 500});
  // Offsets from the pivot turn from (x, y) to (-y, x): the far corner (100, 50) goes to (-50,
  // 100). The box therefore covers x from 450 to 500 and y from 500 to 600, with width and height
  // exchanged.
  Gui::box({500, 500, 100, 50}, "arrow");
  list.build(world, Gui::commands());
  ASSERT_EQ(list.quadCount(), 1u);
  // Turned a quarter clockwise on screen: the box now hangs down-left of the pivot.
  Rect drawn = bounds(list.vertices());
  EXPECT_NEAR(drawn.x, 450, 1e-3f);
  EXPECT_NEAR(drawn.y, 500, 1e-3f);
  EXPECT_NEAR(drawn.width, 50, 1e-3f);
  EXPECT_NEAR(drawn.height, 100, 1e-3f);
}

// Edge icons pointing at things out of view belong to the world: every canvas, the HUD and
// the panels over it and the ad overlay over those, is drawn on top of them.
TEST_F(UiDrawListTest, GuiMarksDrawUnderEveryCanvas) {
  cityscene::uiElement(world, "Hud", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {300, 300})
      .addComponent<Image>()
      .color = Color::red();
  Canvas& ads = cityscene::canvas(world, "Ad Overlay", 100);
  cityscene::uiElement(world, "Ad", ads.transform(), {0.5f, 0.5f}, {0, 0}, {100, 100}).addComponent<Image>().color =
      Color::green();
  Gui::beginPass();
  // This lies inside both canvas elements, so the draw order decides what the player sees here.
  Gui::box({540, 960, 50, 50}, "arrow");
  list.build(world, Gui::commands());
  ASSERT_EQ(list.quadCount(), 3u);
  EXPECT_EQ(list.vertices()[0].color, Color::white()) << "the edge icon first";
  EXPECT_EQ(list.vertices()[6].color, Color::red());
  EXPECT_EQ(list.vertices()[12].color, Color::green()) << "the ad overlay last";
}

TEST_F(UiDrawListTest, UnknownSpriteIsAFlatPanelLoggedOnce) {
  LogCapture log;
  auto& go = cityscene::uiElement(world, "Icon", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {50, 50});
  go.addComponent<Image>().sprite = "coin_icon";
  list.build(world, {});
  // The second build stands for the next frame: the panel is drawn again, but the message must not
  // be repeated.
  list.build(world, {});
  EXPECT_EQ(list.quadCount(), 1u);
  EXPECT_EQ(log.count("Render: no sprite named 'coin_icon'; drawn as a flat panel"), 1);
}

TEST_F(UiDrawListTest, StickDrawsItsBaseAndKnobWhereTheFingerIs) {
  auto& go = cityscene::uiElement(world, "Joystick", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {400, 400});
  auto& stick = go.addComponent<TouchJoystick>();
  // The stick spans x from 340 to 740, so the finger rests on its right edge, 200 pixels from the
  // centre. The knob is the second quad, drawn over the base, and its centre must be at 740.
  stick.pointerDown({540 + 200, 960});
  list.build(world, {});
  ASSERT_EQ(list.quadCount(), 2u);
  Rect knob = bounds(list.vertices(), 6, 12);
  EXPECT_NEAR(knob.x + knob.width / 2, 740, 1e-3f);
}

TEST_F(UiDrawListTest, MissingFontStillDrawsPanels) {
  LogCapture log;
  // A separate atlas, because the shared one is already built with a font. The log capture has to
  // exist before build is called, or the message would be missed.
  UiAtlas noFont;
  EXPECT_FALSE(noFont.build("/nonexistent/font.ttf", "/nonexistent/bold.ttf"));
  EXPECT_TRUE(log.has("Render: cannot read the font '/nonexistent/font.ttf'; texts are not drawn"));
  UiDrawList bare(noFont);
  cityscene::button(world, canvas->transform(), "Play", {0.5f, 0.5f}, {0, 0}, {300, 100}, Color::white(), "PLAY");
  bare.build(world, {});
  EXPECT_EQ(bare.quadCount(), 1u) << "the button's panel, without its caption";
}

}  // namespace
