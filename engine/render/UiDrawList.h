#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/UiAtlas.h"
#include "engine/ui/Gui.h"

namespace engine {

class World;
class GameObject;
class Image;

/// Which texture a user-interface corner samples, and how: the atlas's coverage tints the
/// colour, a render texture's colour is tinted, a sheet picture's colour and alpha are tinted.
/// All three are bound at once, so the choice costs no draw of its own.
enum class UiSource : int32_t { Atlas = 0, View = 1, Sheet = 2 };

/// One corner of a user-interface triangle, in screen pixels (origin top left).
struct UiVertex {
  float x, y, u, v;
  Color color;
  UiSource source = UiSource::Atlas;
};

/// A run of consecutive triangles that needs at most one render texture (the one a RawImage
/// shows, empty when none): atlas and sheet are always bound, so only a change of render texture
/// starts a new run.
struct UiBatch {
  std::string texture;
  size_t first = 0, count = 0;
};

/// The whole user interface of a frame as triangles, from the atlas, the sheet and raw images: first the
/// immediate-mode GUI commands with their rotation (marks of the world, under every canvas), then the
/// canvases in order (images with their fill, labels, sticks, buttons tinted while pressed or
/// unavailable). No GL: tests read it.
class UiDrawList {
 public:
  /// Images name the atlas's own sprites first, then the sheet's pictures (when there is a sheet).
  explicit UiDrawList(const UiAtlas& atlas, const SpriteSheet* sheet = nullptr) : atlas_(atlas), sheet_(sheet) {}

  void build(World& world, const std::vector<GuiDrawCommand>& gui);
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  size_t quadCount() const { return vertices_.size() / 6; }
  /// The vertices split where the render texture changes, in drawing order; empty runs are left out.
  const std::vector<UiBatch>& batches() const { return batches_; }

  /// Appends a rectangle of one atlas region, corners mapped through a GUI matrix.
  void addQuad(Rect r, AtlasRegion uv, Color c, const float* matrix = nullptr);
  /// Appends the part of a rectangle a filled image shows.
  void addFilled(Rect r, AtlasRegion uv, Color c, int fillMethod, float amount);
  void addText(const std::string& text, float pixelSize, Rect r, int anchor, bool bold, Color c,
               const float* matrix = nullptr);

 private:
  void drawObject(GameObject& go);
  void drawCommand(const GuiDrawCommand& cmd);
  AtlasRegion spriteOrWhite(const std::string& name);
  /// Draws an image from the sheet; false when the sheet has no picture of that name.
  bool drawSheetImage(const Image& image, Rect r, Color c);
  /// Starts a new run when what follows needs another render texture than the run so far.
  void useView(const std::string& name);
  void closeBatch();

  const UiAtlas& atlas_;
  const SpriteSheet* sheet_ = nullptr;
  UiSource source_ = UiSource::Atlas;  // what the next quads sample
  std::vector<UiVertex> vertices_;
  std::vector<UiBatch> batches_;
  std::vector<GameObject*> order_;
  std::set<std::string> warned_;
};

}  // namespace engine
