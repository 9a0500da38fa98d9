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
///
/// Every batch has a slot in one shared pair of vertex and index buffers, in key order (a column
/// of patches after another), so the patches a camera sees, which lie side by side, are mostly
/// neighbours there too and draw as one range (`runsFor`). A slot has room to spare, so a batch
/// that loses or regains a few shapes is rewritten in place; the indices it does not use are
/// empty triangles, so a range may run through it. A batch that empties leaves its slot behind,
/// all empty triangles (`freed`), for the next batch of that patch and layer; a batch in a new
/// place goes after the others while the buffers have room. Only a batch that outgrows its slot,
/// or a new one with no room left, lays every slot out again.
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
    // The slot in the shared buffers: the geometry's vertices from firstVertex, its indices
    // (plus firstVertex) from firstIndex, the rest of indexRoom empty triangles.
    size_t firstVertex = 0, vertexRoom = 0;
    size_t firstIndex = 0, indexRoom = 0;
  };

  /// The slot of a batch that emptied: the renderer clears it (version tells when).
  struct FreedSlot {
    size_t firstVertex = 0, vertexRoom = 0;
    size_t firstIndex = 0, indexRoom = 0;
    uint64_t version = 0;
  };

  /// Culled batches no bigger than this (indices, together) between two seen ones are drawn
  /// with them rather than splitting the range: off-screen triangles are dropped before they
  /// are filled, and a draw costs more than that many of them.
  static constexpr size_t kBridgeIndices = 4096;

  /// A range of the shared index buffer drawn in one call, and the seen batches in it.
  struct Run {
    size_t firstIndex = 0, indexCount = 0;
    size_t batches = 0, members = 0;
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
  const std::map<Key, FreedSlot>& freed() const { return freed_; }
  /// The batches camera draws (its culling mask, its view volume), in key order.
  void visibleTo(const Camera& camera, std::vector<const Batch*>& out) const;
  /// The same batches as ranges of the shared buffers: neighbours in one range, through culled
  /// batches of layers the camera draws up to kBridgeIndices, never through a layer it does not.
  void runsFor(const Camera& camera, std::vector<Run>& out) const;
  /// Changes whenever any batch's geometry or a freed slot does.
  uint64_t contentVersion() const { return nextVersion_; }
  /// Changes whenever the slots are laid out again (then every batch is uploaded anew).
  uint64_t layoutVersion() const { return layoutVersion_; }
  /// How much of the shared buffers the slots take, and the buffers' sizes (set when laid out).
  size_t vertexRoom() const { return vertexRoom_; }
  size_t indexRoom() const { return indexRoom_; }
  size_t vertexCapacity() const { return vertexCapacity_; }
  size_t indexCapacity() const { return indexCapacity_; }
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
  /// Gives every batch a slot, in key order, with room to grow, and leaves room after them.
  void layOut();
  /// Gives a new batch a slot after the others; false when the buffers have no room for it.
  bool append(Batch& b);
  /// The slots in the order they lie in the buffers; a freed one has no batch.
  struct Slot {
    const Batch* batch = nullptr;
    size_t firstIndex = 0;
  };
  Slot& slotAt(size_t firstIndex);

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
  std::map<Key, FreedSlot> freed_;
  uint64_t pass_ = 0;
  uint64_t nextVersion_ = 1;
  uint64_t layoutVersion_ = 0;
  size_t vertexRoom_ = 0, indexRoom_ = 0;
  size_t vertexCapacity_ = 0, indexCapacity_ = 0;
  std::vector<Slot> order_;
};

}  // namespace engine
