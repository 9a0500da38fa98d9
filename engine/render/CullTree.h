#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace engine {

class Renderer;

/// A bounding-sphere tree over renderers that stand still, built in one go, that finds which of
/// them changed visibility since the last pass. Each node remembers whether all of its shapes
/// were seen, none were, or some were; a node whose answer is the same as last time is not
/// opened, so a pass costs what lies on the edge of the views, not the number of shapes. The
/// answer for a shape is exactly the per-shape test's (`CameraView::drawsLayer` and
/// `seesSphere` on its sphere); the nodes only decide where that test need not run. Below the
/// top, every subtree holds shapes of one layer, so a camera that leaves a layer out still
/// sees nodes of the others wholly.
class CullTree {
 public:
  struct Item {
    Renderer* renderer = nullptr;
    Vector3 centre;
    float radius = 0;
    int layer = 0;
  };

  /// Replaces the contents; leaf i is items[i] (reordered inside, see item()).
  void build(const std::vector<Item>& items);
  void clear();
  size_t leafCount() const { return items_.size(); }
  size_t liveCount() const { return live_; }
  const Item& item(int leaf) const { return items_[static_cast<size_t>(leaf)]; }
  bool isLive(int leaf) const { return items_[static_cast<size_t>(leaf)].renderer != nullptr; }
  /// Takes a shape out (it moved or went away); its nodes are asked afresh next pass.
  void remove(int leaf);

  /// Whether shapes left or the tree was rebuilt since the last pass (so the same views may
  /// give other answers).
  bool touched() const { return touched_; }

  /// Calls changed(leaf, visible) for every live shape whose answer under views differs from
  /// its renderer's isVisible(), and remembers the answers as the nodes' state.
  template <class F>
  void changes(const std::vector<CameraView>& views, F&& changed);

 private:
  enum State : uint8_t { Unknown, None, All, Some };
  // The views a walk still has to ask below a node, one bit each (views past 64 always).
  using ViewMask = uint64_t;
  static bool isOpen(ViewMask open, size_t view) { return view >= 64 || (open >> view) & 1; }
  struct Node {
    Vector3 centre;
    float outReach = 0;  // no shape reaches further than this from the centre
    float inReach = 0;   // every shape's sphere comes within this of the centre
    uint64_t layers = 0;
    int first = 0, count = 0;  // the leaves below, in items_
    int left = -1, right = -1, parent = -1;
    State state = Unknown;
  };
  static uint64_t layerBit(int layer) { return layer < 0 || layer > 31 ? 1ull << 32 : 1ull << layer; }
  static uint64_t viewBits(const CameraView& v) { return static_cast<uint32_t>(v.cullingMask) | 1ull << 32; }
  int buildNode(int first, int count, int parent);
  /// The node's answer under the open views; closes those that see none of it.
  State classify(const Node& n, const std::vector<CameraView>& views, ViewMask& open) const;
  template <class F>
  void visit(int node, const std::vector<CameraView>& views, ViewMask open, F& changed);
  template <class F>
  void setAll(int node, State s, F& changed);

  std::vector<Item> items_;
  std::vector<int> leafNode_;  // the node holding each leaf
  std::vector<Node> nodes_;
  size_t live_ = 0;
  bool touched_ = true;
};

}  // namespace engine

#include "engine/render/CullTree.inl"
