#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/UiAtlas.h"

namespace engine {

/// One picture of the sheet: where it sits and its size in pixels.
struct SpriteInfo {
  AtlasRegion region;
  int width = 0, height = 0;
};

/// The colour pictures of a folder (assets/sprites/*.png) packed into one RGBA image, so the
/// user interface draws them from a single texture. A sprite is named by its file name
/// without ".png", in lower case.
class SpriteSheet {
 public:
  static constexpr int kWidth = 2048;
  static constexpr int kMaxHeight = 2048;

  /// Reads every PNG of folder in name order. A file that cannot be read or does not fit is
  /// logged and left out; a missing folder is an empty sheet. Returns how many were packed.
  int load(const std::filesystem::path& folder);
  /// Packs pictures given as RGBA pixels (width * height * 4 bytes each); as load.
  struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
  };
  int pack(std::vector<Picture> pictures);

  /// The sprite of that name (case does not matter), or nullptr.
  const SpriteInfo* sprite(std::string_view name) const;
  bool empty() const { return sprites_.empty(); }
  int width() const { return kWidth; }
  int height() const { return height_; }
  /// Row-major RGBA, first row at the top; empty when nothing was packed.
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  std::map<std::string, SpriteInfo, std::less<>> sprites_;
  std::vector<uint8_t> pixels_;
  int height_ = 0;
};

}  // namespace engine
