/*
 * Turns UTF-8 text into textured quads placed in a rectangle. layout decodes the bytes to code
 * points, breakLines cuts these into index ranges with measured widths, and layout walks each
 * range again to place its glyphs. Both walks use the same advances and scale, so alignment by the
 * measured width matches what is drawn. Screen y grows downwards.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

std::vector<uint32_t> TextLayout::decodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto byte = static_cast<unsigned char>(s[i]);
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
    bool truncated = i + static_cast<size_t>(std::max(extra, 0)) >= s.size();
    if (extra < 0 || truncated) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The shift leaves 5, 4 or 3 bits of the lead byte. For C3 A9, C3 & 1F is 3, and 3 << 6 | 29
    // then gives E9.
    uint32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = ok && (next >> 6) == 2;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a bad sequence just one byte is skipped, so the characters behind it survive: E2 41 42
    // reads as U+FFFD, A, B.
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

namespace {

struct Line {
  size_t begin, end;  // into the code points, end exclusive
  float width;
};

float advanceOf(const UiAtlas& atlas, uint32_t cp, bool bold, float scale) {
  const GlyphInfo* g = atlas.glyph(cp, bold);
  return g ? g->advance * scale : 0;
}

// Greedy word wrap; spaces at a break are dropped.
std::vector<Line> breakLines(const UiAtlas& atlas, const std::vector<uint32_t>& cps, bool bold, float scale, float maxWidth) {
  std::vector<Line> lines;
  size_t lineStart = 0, lastSpace = SIZE_MAX;
  float width = 0, widthAtSpace = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] == '\n') {
      lines.push_back({lineStart, i, width});
      lineStart = i + 1;
      width = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    float w = advanceOf(atlas, cps[i], bold, scale);
    if (cps[i] == ' ') {
      lastSpace = i;
      // Taken before the space is added, so the space at a break does not push an aligned line
      // sideways.
      widthAtSpace = width;
    } else if (width + w > maxWidth && lastSpace != SIZE_MAX && lastSpace > lineStart) {
      lines.push_back({lineStart, lastSpace, widthAtSpace});
      lineStart = lastSpace + 1;
      width = 0;
      // Measures again what was scanned since the break. With advances of 10 and a limit of 50,
      // "abc def" breaks at e: the first line is 30 wide and the new one starts from 10, for d.
      for (size_t k = lineStart; k < i; ++k) width += advanceOf(atlas, cps[k], bold, scale);
      lastSpace = SIZE_MAX;
    }
    width += w;
  }
  // Runs even when no characters are left, so text ending in a newline gets an empty last line
  // that counts towards the height.
  lines.push_back({lineStart, cps.size(), width});
  return lines;
}

// Anchors must be numbered row by row: 5 is column 2, row 1.
int column(TextAnchor a) { return static_cast<int>(a) % 3; }
int row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

std::vector<GlyphQuad> TextLayout::layout(const UiAtlas& atlas, std::string_view utf8, float pixelSize, Rect rect,
                                          TextAnchor anchor, bool bold) {
  std::vector<GlyphQuad> out;
  if (!atlas.hasFont() || utf8.empty() || pixelSize <= 0) return out;
  float scale = pixelSize / UiAtlas::kBakePixels;
  std::vector<uint32_t> cps = decodeUtf8(utf8);
  std::vector<Line> lines = breakLines(atlas, cps, bold, scale, std::max(rect.width, 1.0f));
  float lineHeight = atlas.lineHeight() * scale;
  float total = lineHeight * static_cast<float>(lines.size());
  // Three lines of 20 centred in a height of 40 start 10 above the rectangle and end 10 below it.
  float top = row(anchor) == 0 ? rect.y : row(anchor) == 1 ? rect.y + (rect.height - total) * 0.5f : rect.y + rect.height - total;
  out.reserve(cps.size());
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    int col = column(anchor);
    float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - line.width) * 0.5f : rect.x + rect.width - line.width;
    float baseline = top + lineHeight * static_cast<float>(l) + atlas.ascent() * scale;
    for (size_t i = line.begin; i < line.end; ++i) {
      const GlyphInfo* g = atlas.glyph(cps[i], bold);
      if (!g) continue;
      // A glyph without area gives no quad, but its advance still moves the pen.
      if (g->x1 > g->x0 && cps[i] != ' ')
        out.push_back({{x + g->x0 * scale, baseline + g->y0 * scale, (g->x1 - g->x0) * scale, (g->y1 - g->y0) * scale},
                       g->region});
      x += g->advance * scale;
    }
  }
  return out;
}

}  // namespace engine
