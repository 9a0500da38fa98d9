#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A rectangle of the atlas in texture coordinates (0..1, v down).
struct AtlasRegion {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

/// One baked character: its box relative to the pen on the baseline (pixels at the bake
/// size, y down), where it sits in the atlas, and how far the pen moves after it.
struct GlyphInfo {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  AtlasRegion region;
  float advance = 0;
};

/// The single-channel coverage texture every user-interface draw samples: the text in
/// DejaVu Sans (regular and bold, Latin-1), a few procedural sprites and a solid block for
/// flat panels, so the whole interface draws from one texture.
class UiAtlas {
 public:
  static constexpr int kSize = 2048;
  static constexpr float kBakePixels = 64;

  UiAtlas();
  ~UiAtlas();
  UiAtlas(const UiAtlas&) = delete;
  UiAtlas& operator=(const UiAtlas&) = delete;

  /// Bakes the fonts and draws the sprites. Without a readable regular font it logs once,
  /// keeps the sprites and returns false: panels still draw, text does not. A missing bold
  /// font falls back to the regular one.
  bool build(const std::string& regularFont = defaultFontPath(false), const std::string& boldFont = defaultFontPath(true));
  bool hasFont() const { return hasFont_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  /// The glyph of a code point; '?' stands in for characters not baked; nullptr without a font.
  const GlyphInfo* glyph(uint32_t codepoint, bool bold) const;
  /// Baseline-to-top and baseline-to-bottom distances and the line advance, at the bake size.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineHeight() const { return lineHeight_; }

  /// A solid spot for flat colour.
  AtlasRegion white() const { return white_; }
  /// A named sprite ("circle", "knob", "ring", "arrow"; case does not matter), or nullptr.
  const AtlasRegion* sprite(std::string_view name) const;

  /// Where DejaVu Sans lives on Debian-like systems (package fonts-dejavu-core).
  static std::string defaultFontPath(bool bold);

 private:
  struct Face;
  bool bakeFace(const std::string& path, Face& face, int firstRow, int rows);
  void drawSprites(int top);

  std::vector<uint8_t> pixels_;
  std::unique_ptr<Face> regular_, bold_;
  bool hasFont_ = false;
  float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
  AtlasRegion white_;
  std::vector<std::pair<std::string, AtlasRegion>> sprites_;
};

}  // namespace engine
