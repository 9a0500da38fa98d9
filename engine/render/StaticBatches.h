#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/BakedMesh.h"

namespace engine {

class Camera;
class RenderScene;
class MeshRenderer;
class Renderer;

/// Opaque shapes that have stood still for a while, baked into one mesh per patch of ground
/// and layer, so a city of hundreds of buildings costs a few dozen draws. A shape that moves,
/// changes colour or goes away leaves its batch (which is rebuilt) and is drawn on its own
/// until it settles again. No GL: the renderer uploads a batch when its version changes.
class StaticBatches {
 public:
  static constexpr int kSettleFrames = 30;
  static constexpr float kCellSize = 64;
  /// Shapes wider than a patch (ground, long roads) share one batch per layer and wide cell
  /// (kWideCellSize across, the one around the origin keyed kWideCell, kWideCell), so they do
  /// not stretch a patch's bounds over the whole city and defeat its culling, and a second
  /// district far away is not drawn with the first.
  static constexpr int kWideCell = -(1 << 30);
  static constexpr float kWideCellSize = 1024;

  using Key = std::tuple<int, int, int>;  // cell x, cell z, layer
  struct Batch {
    Key key{};
    int layer = 0;
    Vector3 centre;
    float radius = 0;
    Vector3 lo, hi;  // world bounds of the members
    BakedGeometry geometry;
    uint64_t version = 0;  // changes whenever the geometry does
    bool dirty = true;
    std::vector<const MeshRenderer*> members;
  };

  /// Once a frame: notes what moved or changed, then rebuilds the batches that must change.
  void update(const RenderScene& scene);
  /// Whether a renderer is drawn inside a batch this frame.
  bool isBaked(const MeshRenderer& r) const;
  /// The scene's renderers that are not in a batch (every kind but settled opaque shapes), in
  /// the scene's order, as of the last update: what the cameras draw one by one. Null when
  /// renderers joined or left scene since (then each is asked isBaked).
  const std::vector<Renderer*>* unbaked(const RenderScene& scene) const;
  const std::map<Key, Batch>& batches() const { return batches_; }
  /// The batches camera draws (its culling mask, its view volume), in key order.
  void visibleTo(const Camera& camera, std::vector<const Batch*>& out) const;
  size_t bakedCount() const;

 private:
  struct Entry {
    uint64_t key = 0;  // the renderer's handle
    uint64_t signature = 0;
    int stableFrames = 0;
    bool baked = false;
    Key cell{};
    const MeshRenderer* renderer = nullptr;
    uint64_t seen = 0;
  };
  static uint64_t signatureOf(const MeshRenderer& r);
  static Key cellOf(const MeshRenderer& r);
  /// The renderer's entry, made when new; found through the slot the renderer remembers.
  Entry& entryFor(const MeshRenderer& r);
  const Entry* findEntry(const MeshRenderer& r) const;
  void leave(Entry& e);
  void rebuild(Batch& b);

  // By object handle, so a reused address is a new entry; entries_ holds them, slots_ finds
  // them when the renderer's remembered slot belongs to another.
  std::vector<Entry> entries_;
  std::vector<size_t> freeEntries_;
  std::unordered_map<uint64_t, size_t> slots_;
  size_t liveEntries_ = 0;
  std::vector<Renderer*> unbaked_;
  const RenderScene* unbakedScene_ = nullptr;
  uint64_t unbakedMembership_ = 0;
  std::map<Key, Batch> batches_;
  uint64_t pass_ = 0;
  uint64_t nextVersion_ = 1;
};

}  // namespace engine
