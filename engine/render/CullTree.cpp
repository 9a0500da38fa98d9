#include "engine/render/CullTree.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {
constexpr int kLeafSize = 8;
constexpr float kDistrict = 500;  // metres of spread a node may hold before its layers are sorted
// Room for rounding between a node's test and its shapes' own tests, so that a node called
// wholly in or out never disagrees with the per-shape answer: centimetres, and a little more
// far from the origin where floats are coarser.
float slack(Vector3 centre, float reach) {
  return 0.01f + 1e-5f * (std::fabs(centre.x) + std::fabs(centre.y) + std::fabs(centre.z) + reach);
}
// Shapes by size: a long road among houses would stretch every node above it over the whole
// street, and nodes that wide lie on the edge of some view every pass.
int sizeClass(float radius) { return radius < 8 ? 0 : radius < 64 ? 1 : 2; }
}  // namespace

void CullTree::clear() {
  items_.clear();
  leafNode_.clear();
  nodes_.clear();
  live_ = 0;
  touched_ = true;
}

void CullTree::build(const std::vector<Item>& items) {
  clear();
  items_ = items;
  live_ = items_.size();
  leafNode_.assign(items_.size(), -1);
  if (items_.empty()) return;
  nodes_.reserve(items_.size() / kLeafSize * 2 + 2);
  buildNode(0, static_cast<int>(items_.size()), -1);
}

int CullTree::buildNode(int first, int count, int parent) {
  int index = static_cast<int>(nodes_.size());
  nodes_.push_back({});
  auto begin = items_.begin() + first, end = begin + count;
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  uint64_t layers = 0;
  for (auto it = begin; it != end; ++it) {
    lo = {std::min(lo.x, it->centre.x), std::min(lo.y, it->centre.y), std::min(lo.z, it->centre.z)};
    hi = {std::max(hi.x, it->centre.x), std::max(hi.y, it->centre.y), std::max(hi.z, it->centre.z)};
    layers |= layerBit(it->layer);
  }
  Vector3 centre = (lo + hi) * 0.5f;
  float outReach = 0, inReach = -1e30f;
  for (auto it = begin; it != end; ++it) {
    float d = (it->centre - centre).magnitude();
    outReach = std::max(outReach, d + it->radius);
    inReach = std::max(inReach, d - it->radius);
  }
  float room = slack(centre, outReach);
  Node n;
  n.centre = centre;
  n.outReach = outReach + room;
  n.inReach = inReach + room;
  n.layers = layers;
  n.first = first;
  n.count = count;
  n.parent = parent;
  unsigned sizes = 0;
  for (auto it = begin; it != end; ++it) sizes |= 1u << sizeClass(it->radius);
  // Districts apart first: a far one is out of every view whatever its layers, and sorting by
  // layer before that would string each layer's nodes across all of them.
  // This node over two children: the first `half` items and the rest (built after the node is
  // stored, as building them may grow the node list).
  auto split = [&](int half) {
    nodes_[static_cast<size_t>(index)] = n;
    int left = buildNode(first, half, index);
    int right = buildNode(first + half, count - half, index);
    nodes_[static_cast<size_t>(index)].left = left;
    nodes_[static_cast<size_t>(index)].right = right;
    return index;
  };
  const Vector3 spread = hi - lo;
  const bool district = std::max({spread.x, spread.y, spread.z}) > kDistrict;
  if (!district && ((layers & (layers - 1)) || (sizes & (sizes - 1)))) {
    // Shapes of one layer per subtree: a camera that leaves out one layer could otherwise
    // never call a mixed node wholly seen, and would open it every pass. Then one size per
    // subtree.
    const bool byLayer = layers & (layers - 1);
    const int low = byLayer ? std::countr_zero(layers) : std::countr_zero(sizes);
    auto boundary = std::partition(begin, end, [&](const Item& a) {
      return byLayer ? std::countr_zero(layerBit(a.layer)) == low : sizeClass(a.radius) == low;
    });
    return split(static_cast<int>(boundary - begin));
  }
  if (count > kLeafSize || district) {
    // Split the widest spread of centres at its median.
    Vector3 size = hi - lo;
    int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    auto key = [axis](const Item& a) { return axis == 0 ? a.centre.x : axis == 1 ? a.centre.y : a.centre.z; };
    int half = count / 2;
    std::nth_element(begin, begin + half, end, [&](const Item& a, const Item& b) { return key(a) < key(b); });
    return split(half);
  }
  nodes_[static_cast<size_t>(index)] = n;
  for (int i = first; i < first + count; ++i) leafNode_[static_cast<size_t>(i)] = index;
  return index;
}

void CullTree::remove(int leaf) {
  Item& it = items_[static_cast<size_t>(leaf)];
  if (!it.renderer) return;
  it.renderer = nullptr;
  --live_;
  touched_ = true;
  for (int n = leafNode_[static_cast<size_t>(leaf)]; n >= 0; n = nodes_[static_cast<size_t>(n)].parent)
    nodes_[static_cast<size_t>(n)].state = Unknown;
}

CullTree::State CullTree::classify(const Node& n, const std::vector<CameraView>& views, ViewMask& open) const {
  bool some = false;
  for (size_t k = 0; k < views.size(); ++k) {
    if (!isOpen(open, k)) continue;
    const CameraView& v = views[k];
    const ViewMask bit = k < 64 ? ViewMask{1} << k : 0;
    uint64_t drawn = viewBits(v);
    if (!(n.layers & drawn)) {
      open &= ~bit;
      continue;
    }
    Vector3 d = n.centre - v.eye;
    Vector3 local{Vector3::dot(v.toLocalX, d), Vector3::dot(v.toLocalY, d), Vector3::dot(v.toLocalZ, d)};
    // How far inside each side the centre lies (negative: outside), as the shape test measures.
    float sideX, sideY;
    if (v.orthographic) {
      sideX = v.halfWidth - std::fabs(local.x);
      sideY = v.halfHeight - std::fabs(local.y);
    } else {
      sideX = (v.tanX * local.z - std::fabs(local.x)) / v.lenX;
      sideY = (v.tanY * local.z - std::fabs(local.y)) / v.lenY;
    }
    float inside = std::min(std::min(local.z - v.nearClip, v.farClip - local.z), std::min(sideX, sideY));
    if (inside < -n.outReach) {  // every shape below is out of this view
      open &= ~bit;
      continue;
    }
    if (inside >= n.inReach && !(n.layers & ~drawn)) return All;
    some = true;
  }
  return some ? Some : None;
}

}  // namespace engine
