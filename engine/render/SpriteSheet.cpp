#include "engine/render/SpriteSheet.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <cctype>

// A private copy of the PNG reader: tests compile their own stb_image, so ours stays static.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "engine/core/Debug.h"

namespace engine {

namespace {

// Room around every picture, so filtering and the smaller mipmap levels never mix neighbours.
constexpr int kPad = 4;

std::string lowerCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

int SpriteSheet::load(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return pack({});
  std::vector<std::filesystem::path> files;
  std::error_code fileEc;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(fileEc) && lowerCase(entry.path().extension().string()) == ".png")
      files.push_back(entry.path());
  if (ec) Debug::LogWarning("Render: cannot list every sprite in '" + folder.string() + "' (" + ec.message() + ")");
  std::sort(files.begin(), files.end());
  std::vector<Picture> pictures;
  for (const auto& file : files) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
      Debug::LogWarning("Render: cannot read the sprite '" + file.string() + "' (" + stbi_failure_reason() +
                        "); left out");
      continue;
    }
    pictures.push_back({file.stem().string(), w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)});
    stbi_image_free(data);
  }
  return pack(std::move(pictures));
}

int SpriteSheet::pack(std::vector<Picture> pictures) {
  sprites_.clear();
  pixels_.clear();
  height_ = 0;
  if (pictures.empty()) return 0;
  std::vector<stbrp_rect> rects(pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i)
    rects[i] = {static_cast<int>(i), pictures[i].width + 2 * kPad, pictures[i].height + 2 * kPad, 0, 0, 0};
  std::vector<stbrp_node> nodes(kWidth);
  stbrp_context context;
  stbrp_init_target(&context, kWidth, kMaxHeight, nodes.data(), static_cast<int>(nodes.size()));
  stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));
  int used = 0;
  for (const stbrp_rect& r : rects)
    if (r.was_packed) used = std::max(used, r.y + r.h);
  // A power of two keeps every mipmap level whole on drivers that still care.
  height_ = 1;
  while (height_ < used) height_ *= 2;
  pixels_.assign(static_cast<size_t>(kWidth) * height_ * 4, 0);
  int packed = 0;
  for (const stbrp_rect& r : rects) {
    const Picture& p = pictures[static_cast<size_t>(r.id)];
    if (!r.was_packed) {
      Debug::LogWarning("Render: the sprite '" + p.name + "' does not fit in the sprite sheet; left out");
      continue;
    }
    const int x0 = r.x + kPad, y0 = r.y + kPad;
    for (int y = 0; y < p.height; ++y)
      std::copy_n(p.rgba.begin() + static_cast<std::ptrdiff_t>(y) * p.width * 4, p.width * 4,
                  pixels_.begin() + (static_cast<std::ptrdiff_t>(y0 + y) * kWidth + x0) * 4);
    // Half a texel in from the picture's edge: filtering then never reaches the clear border,
    // which would draw a faint line round a picture stretched over the screen.
    const float iu = 1.0f / kWidth, iv = 1.0f / static_cast<float>(height_);
    const float u0 = (static_cast<float>(x0) + 0.5f) * iu, v0 = (static_cast<float>(y0) + 0.5f) * iv;
    const float u1 = (static_cast<float>(x0 + p.width) - 0.5f) * iu,
                v1 = (static_cast<float>(y0 + p.height) - 0.5f) * iv;
    sprites_[lowerCase(p.name)] = {{u0, v0, u1, v1}, p.width, p.height};
    ++packed;
  }
  return packed;
}

const SpriteInfo* SpriteSheet::sprite(std::string_view name) const {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) {
    // Scenes usually write the lower-case name; only the odd other spelling pays for a copy.
    if (std::none_of(name.begin(), name.end(), [](unsigned char c) { return std::isupper(c); })) return nullptr;
    it = sprites_.find(lowerCase(name));
    if (it == sprites_.end()) return nullptr;
  }
  return &it->second;
}

}  // namespace engine
