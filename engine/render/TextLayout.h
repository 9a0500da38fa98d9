#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiAtlas.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// One character to draw: where on screen and where in the atlas.
struct GlyphQuad {
  Rect screen;
  AtlasRegion region;
};

/// Places text in a rectangle as labels show it: words wrap at the rectangle's width
/// (a word wider than that gets a line of its own), "\n" breaks lines, lines are aligned
/// by the anchor, and text taller than the rectangle overflows around the anchor.
class TextLayout {
 public:
  static std::vector<GlyphQuad> layout(const UiAtlas& atlas, std::string_view utf8, float pixelSize, Rect rect,
                                       TextAnchor anchor, bool bold);
  /// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
  static std::vector<uint32_t> decodeUtf8(std::string_view utf8);
};

}  // namespace engine
