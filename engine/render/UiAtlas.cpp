/*
 * Fills a one-byte-per-texel image with font glyphs and a few drawn shapes, and answers where each
 * one sits. build stacks three bands: the regular font, the bold font, then the shapes in the last
 * kSpriteRows rows. bakeFace and drawSprites turn positions within a band into coordinates of the
 * whole image. Lookups return pointers into this object, and find nothing before build has run.
 */
#include "engine/render/UiAtlas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/core/Debug.h"

namespace engine {

namespace {
// Printable ASCII and the Latin-1 supplement, which cover the game's texts.
constexpr int kRanges[2][2] = {{32, 95}, {160, 96}};
constexpr int kSpriteRows = 256;
}  // namespace

struct UiAtlas::Face {
  std::vector<uint8_t> file;
  stbtt_packedchar chars[2][96]{};
  GlyphInfo glyphs[2][96]{};
  bool baked = false;
};

UiAtlas::UiAtlas()
    : pixels_(static_cast<size_t>(kSize) * kSize, 0), regular_(std::make_unique<Face>()), bold_(std::make_unique<Face>()) {}
UiAtlas::~UiAtlas() = default;

std::string UiAtlas::defaultFontPath(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool UiAtlas::bakeFace(const std::string& path, Face& face, int firstRow, int rows) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  face.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // info keeps a pointer into the file's bytes, so face.file must not change while info is in use.
  stbtt_fontinfo info;
  if (face.file.empty() || !stbtt_InitFont(&info, face.file.data(), stbtt_GetFontOffsetForIndex(face.file.data(), 0)))
    return false;
  stbtt_pack_context pack;
  uint8_t* area = pixels_.data() + static_cast<size_t>(firstRow) * kSize;
  if (!stbtt_PackBegin(&pack, area, kSize, rows, kSize, 2, nullptr)) return false;
  bool ok = true;
  for (int r = 0; r < 2; ++r)
    ok = ok && stbtt_PackFontRange(&pack, face.file.data(), 0, kBakePixels, kRanges[r][0], kRanges[r][1], face.chars[r]);
  // Comes before the check of ok, so the packer's working memory is freed on failure too.
  stbtt_PackEnd(&pack);
  if (!ok) return false;
  // Packed rectangles are relative to the area; the glyphs are relative to the whole atlas.
  float inv = 1.0f / static_cast<float>(kSize);
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < kRanges[r][1]; ++i) {
      const stbtt_packedchar& c = face.chars[r][i];
      GlyphInfo& g = face.glyphs[r][i];
      g = {c.xoff, c.yoff, c.xoff2, c.yoff2,
           {c.x0 * inv, (c.y0 + firstRow) * inv, c.x1 * inv, (c.y1 + firstRow) * inv}, c.xadvance};
    }
  // Metrics come from the regular face alone, so bold text keeps the same line height and
  // baseline. d is negative below the baseline: 1900, -480 and a gap of 0 make a line of 2380 font
  // units.
  if (&face == regular_.get()) {
    int a = 0, d = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    ascent_ = static_cast<float>(a) * scale;
    descent_ = static_cast<float>(-d) * scale;
    lineHeight_ = static_cast<float>(a - d + gap) * scale;
  }
  face.baked = true;
  return true;
}

bool UiAtlas::build(const std::string& regularFont, const std::string& boldFont) {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  int fontRows = (kSize - kSpriteRows) / 2;
  hasFont_ = bakeFace(regularFont, *regular_, 0, fontRows);
  // Without the regular font the bold one is not tried. A bold font that fails is not logged, and
  // glyph then serves the regular face in its place.
  if (!hasFont_) Debug::LogError("Render: cannot read the font '" + regularFont + "'; texts are not drawn");
  else if (!bakeFace(boldFont, *bold_, fontRows, fontRows)) bold_->baked = false;
  drawSprites(kSize - kSpriteRows);
  return hasFont_;
}

const GlyphInfo* UiAtlas::glyph(uint32_t codepoint, bool bold) const {
  const Face& face = bold && bold_->baked ? *bold_ : *regular_;
  if (!face.baked) return nullptr;
  int range = -1, index = 0;
  for (int r = 0; r < 2; ++r)
    if (codepoint >= static_cast<uint32_t>(kRanges[r][0]) &&
        codepoint < static_cast<uint32_t>(kRanges[r][0] + kRanges[r][1])) {
      range = r;
      index = static_cast<int>(codepoint) - kRanges[r][0];
    }
  // Recurses once at most, since '?' is 63 and lies in the first range. Code point 233 gives range
  // 1, index 73, while 127 to 159 lie in neither range.
  if (range < 0) return glyph('?', bold);
  return &face.glyphs[range][index];
}

const AtlasRegion* UiAtlas::sprite(std::string_view name) const {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
  // The stored names are in lower case, so lowering the query is enough to ignore case.
  for (const auto& [n, region] : sprites_)
    if (n == lower) return &region;
  return nullptr;
}

void UiAtlas::drawSprites(int top) {
  constexpr int kCell = 128;
  float inv = 1.0f / static_cast<float>(kSize);
  auto put = [&](int cell, auto coverage) {
    int x0 = cell * kCell;
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        // Centred coordinates in -1..1, y up.
        float fx = (static_cast<float>(x) + 0.5f) / kCell * 2 - 1, fy = 1 - (static_cast<float>(y) + 0.5f) / kCell * 2;
        float c = std::clamp(coverage(fx, fy), 0.0f, 1.0f);
        // Adding 0.5 rounds to the nearest step: a coverage of 0.5 is stored as 128.
        pixels_[static_cast<size_t>(top + y) * kSize + static_cast<size_t>(x0 + x)] = static_cast<uint8_t>(c * 255 + 0.5f);
      }
    // The region is drawn in by one texel on each side, away from the next cell: cell 1 covers 128
    // to 256 across and its region runs from 129 to 255.
    return AtlasRegion{(x0 + 1) * inv, (top + 1) * inv, (x0 + kCell - 1) * inv, (top + kCell - 1) * inv};
  };
  const float px = 2.0f / kCell;  // one texel in centred units, for soft edges
  // Coverage is 0.5 at radius 1, full one texel inside it and zero one texel outside.
  auto disc = [px](float x, float y) { return (1 - std::sqrt(x * x + y * y)) / px * 0.5f + 0.5f; };
  white_ = put(0, [](float, float) { return 1.0f; });
  // Keep the white cell's samples away from its edges, so filtering never reaches the blank.
  white_ = {white_.u0 + 8 * inv, white_.v0 + 8 * inv, white_.u1 - 8 * inv, white_.v1 - 8 * inv};
  AtlasRegion circle = put(1, disc);
  AtlasRegion ring = put(2, [&](float x, float y) {
    float r = std::sqrt(x * x + y * y);
    // The smaller of "inside the rim" and "outside the hole" leaves a band 0.22 wide, about 14
    // texels.
    return std::min((1 - r) / px * 0.5f + 0.5f, (r - 0.78f) / px * 0.5f + 0.5f);
  });
  AtlasRegion arrow = put(3, [&](float x, float y) {
    // A head above a stem, pointing up.
    float head = std::min((y + 0.05f) / px, (0.95f - y - 1.7f * std::fabs(x)) / px);
    // The stem reaches up to 0.1 while the head starts at -0.05, and this overlap lets max join
    // them without a seam.
    float stem = std::min((0.25f - std::fabs(x)) / px, std::min((y + 0.9f) / px, (0.1f - y) / px));
    return std::max(head, stem) * 0.5f + 0.5f;
  });
  // Two names share the circle's cell, so a change to its shape changes both.
  sprites_ = {{"circle", circle}, {"knob", circle}, {"ring", ring}, {"arrow", arrow}};
}

}  // namespace engine
