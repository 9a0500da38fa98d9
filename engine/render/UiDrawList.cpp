/*
 * Turns a frame's GUI commands and canvases into one flat vertex list, plus runs split where the
 * render texture changes. Shapes reach the list through addQuad, or through the radial fan in
 * addFilled, and both stamp the current source_ on each vertex. source_ rests at Atlas: code that
 * switches it to Sheet or View sets it back after its quads. A run stores only its start while
 * open; closeBatch works out its length.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UiHitTest.h"

namespace engine {

namespace {

Color times(Color c, float rgb, float a = 1) { return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * a}; }

// How a button shows its state on the image it sits on.
Color buttonTint(const GameObject& go, Color c) {
  // Unavailable is tested before pressed, so a disabled button keeps the faded look even while
  // held.
  auto* b = go.getComponent<Button>();
  if (!b) return c;
  if (!b->interactable) return times(c, 0.78f, 0.5f);
  return b->isPressed() ? times(c, 0.7f) : c;
}

// The six floats are two axis columns and then an offset; null leaves the point alone. With {0, 1,
// -1, 0, 10, 0}, the point (2, 3) lands on (7, 2).
Vector2 through(const float* m, float x, float y) {
  if (!m) return {x, y};
  return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}

}  // namespace

AtlasRegion UiDrawList::spriteOrWhite(const std::string& name) {
  if (name.empty()) return atlas_.white();
  if (const AtlasRegion* s = atlas_.sprite(name)) return *s;
  // insert reports true only for a new name, and build does not clear warned_, so a missing sprite
  // is logged once rather than every frame.
  if (warned_.insert(name).second) Debug::LogWarning("Render: no sprite named '" + name + "'; drawn as a flat panel");
  return atlas_.white();
}

// The length is whatever was appended since the run began; a run that gained nothing is removed.
void UiDrawList::closeBatch() {
  if (batches_.empty()) return;
  UiBatch& last = batches_.back();
  last.count = vertices_.size() - last.first;
  if (last.count == 0) batches_.pop_back();
}

// Atlas and sheet quads never come here; they join the open run. A 6-vertex panel, view A, one
// glyph, then view B give A the vertices 0 to 17 and start B at 18.
void UiDrawList::useView(const std::string& name) {
  if (!batches_.empty() && (batches_.back().texture == name || batches_.back().texture.empty())) {
    batches_.back().texture = name;  // a run with no render texture yet takes this one on
    return;
  }
  // Closing comes before the push, since closeBatch works on the last run and would drop the new,
  // still empty one.
  closeBatch();
  batches_.push_back({name, vertices_.size(), 0});
}

bool UiDrawList::drawSheetImage(const Image& image, Rect r, Color c) {
  const SpriteInfo* s = sheet_ && !image.sprite.empty() ? sheet_->sprite(image.sprite) : nullptr;
  if (!s) return false;
  // Fits the picture inside the rectangle and centres it: 200x100 in a 100x100 square scales by
  // 0.5 to 100x50, 25 down. The size tests keep the divisions off zero.
  if (image.preserveAspect && s->width > 0 && s->height > 0 && r.width > 0 && r.height > 0) {
    const float scale = std::min(r.width / static_cast<float>(s->width), r.height / static_cast<float>(s->height));
    const float w = static_cast<float>(s->width) * scale, h = static_cast<float>(s->height) * scale;
    r = {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
  }
  source_ = UiSource::Sheet;
  if (image.type == ImageType::Filled)
    addFilled(r, s->region, c, static_cast<int>(image.fillMethod), image.fillAmount);
  else
    addQuad(r, s->region, c);
  source_ = UiSource::Atlas;
  return true;
}

void UiDrawList::addQuad(Rect r, AtlasRegion uv, Color c, const float* m) {
  // What cannot be seen is not drawn: a clear touch area (the stick's, the top bar's) would cost
  // a software renderer as much fill as a painted one.
  if (!(c.a > 0)) return;
  // a and b are the top corners, d and e the bottom ones; the two triangles share the diagonal
  // from a to e.
  Vector2 a = through(m, r.x, r.y), b = through(m, r.x + r.width, r.y);
  Vector2 d = through(m, r.x, r.y + r.height), e = through(m, r.x + r.width, r.y + r.height);
  UiVertex va{a.x, a.y, uv.u0, uv.v0, c, source_}, vb{b.x, b.y, uv.u1, uv.v0, c, source_};
  UiVertex vd{d.x, d.y, uv.u0, uv.v1, c, source_}, ve{e.x, e.y, uv.u1, uv.v1, c, source_};
  vertices_.insert(vertices_.end(), {va, vb, ve, va, ve, vd});
}

void UiDrawList::addFilled(Rect r, AtlasRegion uv, Color c, int fillMethod, float amount) {
  // The rectangle and its texture region are cut by the same share, so the picture is uncovered,
  // not squeezed. Horizontal keeps the left part, vertical the bottom: 0.25 of a 100-high image is
  // its lowest 25 pixels.
  amount = mathf::clamp01(amount);
  if (amount <= 0 || !(c.a > 0)) return;
  if (fillMethod == static_cast<int>(FillMethod::Horizontal)) {
    uv.u1 = uv.u0 + (uv.u1 - uv.u0) * amount;
    return addQuad({r.x, r.y, r.width * amount, r.height}, uv, c);
  }
  if (fillMethod == static_cast<int>(FillMethod::Vertical)) {
    uv.v0 = uv.v1 - (uv.v1 - uv.v0) * amount;
    return addQuad({r.x, r.y + r.height * (1 - amount), r.width, r.height * amount}, uv, c);
  }
  // Radial: a fan from the top centre, clockwise, clipped to the rectangle.
  float cx = r.x + r.width / 2, cy = r.y + r.height / 2, hw = r.width / 2, hh = r.height / 2;
  // Angle 0 points up, as y grows downwards. The nearer side stops the ray, and 1e30 stands for a
  // side it runs parallel to: in a 100x40 rectangle angle 0 stops after 20, a quarter turn after
  // 50.
  auto edge = [&](float angle) {
    float dx = std::sin(angle), dy = -std::cos(angle);
    float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                       std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
    return Vector2{cx + dx * t, cy + dy * t};
  };
  auto vertex = [&](Vector2 p) {
    float fu = r.width > 0 ? (p.x - r.x) / r.width : 0, fv = r.height > 0 ? (p.y - r.y) / r.height : 0;
    return UiVertex{p.x, p.y, uv.u0 + (uv.u1 - uv.u0) * fu, uv.v0 + (uv.v1 - uv.v0) * fv, c, source_};
  };
  // A full turn takes 48 slices, a quarter 12, and a sliver still gets one.
  int steps = std::max(1, static_cast<int>(std::ceil(amount * 48)));
  float total = amount * 2 * kPi;
  for (int i = 0; i < steps; ++i) {
    float a0 = total * static_cast<float>(i) / static_cast<float>(steps);
    float a1 = total * static_cast<float>(i + 1) / static_cast<float>(steps);
    vertices_.insert(vertices_.end(), {vertex({cx, cy}), vertex(edge(a0)), vertex(edge(a1))});
  }
}

void UiDrawList::addText(const std::string& text, float pixelSize, Rect r, int anchor, bool bold, Color c,
                         const float* m) {
  // Layout happens in the unrotated rectangle; the matrix then moves every glyph's corners, so the
  // text turns as one block.
  for (const GlyphQuad& g : TextLayout::layout(atlas_, text, pixelSize, r, static_cast<TextAnchor>(anchor), bold))
    addQuad(g.screen, g.region, c, m);
}

// Later parts cover earlier ones, so a label lies over the image of its own object.
void UiDrawList::drawObject(GameObject& go) {
  auto* rt = go.getComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->screenRect();
  if (auto* image = go.getComponent<Image>(); image && image->enabled()) {
    Color c = buttonTint(go, image->color);
    // The atlas wins when both have the name. A name found in neither falls through to
    // spriteOrWhite, which warns and gives a flat panel.
    const bool picture = !image->sprite.empty() && !atlas_.sprite(image->sprite) && drawSheetImage(*image, r, c);
    if (!picture) {
      AtlasRegion uv = spriteOrWhite(image->sprite);
      if (image->type == ImageType::Filled)
        addFilled(r, uv, c, static_cast<int>(image->fillMethod), image->fillAmount);
      else
        addQuad(r, uv, c);
    }
  }
  if (auto* raw = go.getComponent<RawImage>(); raw && raw->enabled() && !raw->texture.empty()) {
    // Render textures have their first row at the bottom.
    useView(raw->texture);
    source_ = UiSource::View;
    addQuad(r, {0, 1, 1, 0}, raw->color);
    source_ = UiSource::Atlas;
  }
  if (auto* stick = go.getComponent<TouchJoystick>(); stick && stick->enabled()) {
    // The ring is the largest centred square: in 300x200 it is 200 wide, starts 50 in, and the
    // knob is 84.
    float side = std::min(r.width, r.height);
    Rect base{r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side};
    addQuad(base, *atlas_.sprite("ring"), stick->baseColor);
    Vector2 k = stick->knobPosition();
    float knob = side * 0.42f;
    addQuad({k.x - knob / 2, k.y - knob / 2, knob, knob}, *atlas_.sprite("circle"), stick->knobColor);
  }
  if (auto* text = go.getComponent<Text>(); text && text->enabled() && !text->text.empty())
    addText(text->text, static_cast<float>(text->fontSize) * rt->scaleFactor(), r, static_cast<int>(text->alignment),
            text->bold, text->color);
}

void UiDrawList::drawCommand(const GuiDrawCommand& cmd) {
  if (cmd.kind == GuiDrawCommand::Kind::Box) {
    // An untextured box is the classic translucent dark panel; a textured one shows the picture.
    if (cmd.texture.empty()) {
      // Only the alpha of the command's colour counts here.
      addQuad(cmd.rect, atlas_.white(), {0, 0, 0, 0.5f * cmd.color.a}, cmd.matrix);
    } else if (const SpriteInfo* s = sheet_ && !atlas_.sprite(cmd.texture) ? sheet_->sprite(cmd.texture) : nullptr) {
      source_ = UiSource::Sheet;
      addQuad(cmd.rect, s->region, cmd.color, cmd.matrix);
      source_ = UiSource::Atlas;
    } else {
      addQuad(cmd.rect, spriteOrWhite(cmd.texture), cmd.color, cmd.matrix);
    }
    return;
  }
  // Text height follows the rectangle within limits: 20 gives 16 pixels, 10 gives 12, 50 gives 28.
  float px = std::clamp(cmd.rect.height * 0.8f, 12.0f, 28.0f);
  Color words = cmd.textColor;
  words.a *= cmd.color.a;
  addText(cmd.text, px, cmd.rect, static_cast<int>(TextAnchor::UpperLeft), false, words, cmd.matrix);
}

void UiDrawList::build(World& world, const std::vector<GuiDrawCommand>& gui) {
  vertices_.clear();
  batches_.clear();
  source_ = UiSource::Atlas;
  // An unnamed run is open from the start, for whatever is drawn before the first render texture.
  batches_.push_back({});
  // The immediate-mode pass draws marks that belong to the world (icons at the screen's edge
  // pointing at things out of view), so it goes under every canvas: the HUD covers it, panels
  // cover the HUD and the ad overlay's canvases, sorted last, cover everything.
  for (const GuiDrawCommand& cmd : gui) drawCommand(cmd);
  for (Canvas* canvas : UiHitTest::canvases(world)) {
    order_.clear();
    UiHitTest::drawOrder(*canvas, order_);
    for (GameObject* go : order_) drawObject(*go);
  }
  // The last run has no length until this call; if nothing was drawn, no run remains.
  closeBatch();
}

}  // namespace engine
