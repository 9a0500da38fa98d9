#include "engine/render/StaticBatches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"

namespace engine {

namespace {
constexpr float kOpaqueAlpha = 0.995f;

uint64_t mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull; }
uint64_t bits(float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
uint64_t keyOf(const MeshRenderer& r) {
  ObjectHandle h = r.handle();
  return static_cast<uint64_t>(h.index) << 32 | h.generation;
}

bool isWide(const MeshRenderer& r) {
  Vector3 p;
  float radius = 0;
  r.worldBounds(p, radius);
  return radius > StaticBatches::kCellSize;
}

// The box's own faces, keeping only those on the outside of the whole shape: the cuts
// between pieces would only add hidden walls for the rasteriser to shade.
MeshData pieceMesh(Vector3 lo, Vector3 hi) {
  static const MeshData unit = MeshBuilder::box();
  MeshData m;
  for (size_t f = 0; f * 4 < unit.vertices.size(); ++f) {
    const MeshVertex& first = unit.vertices[f * 4];
    Vector3 n = first.normal;
    // A face lies on the cut when its plane is strictly inside the whole box.
    auto inside = [](float normal, float low, float high) {
      float plane = normal > 0 ? high : low;
      return normal != 0 && std::fabs(plane) < 0.4999f;
    };
    bool cut = inside(n.x, lo.x, hi.x) || inside(n.y, lo.y, hi.y) || inside(n.z, lo.z, hi.z);
    if (cut) continue;
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (size_t i = 0; i < 4; ++i) {
      MeshVertex v = unit.vertices[f * 4 + i];
      auto place = [](float u, float a, float b) { return a + (u + 0.5f) * (b - a); };
      v.position = {place(v.position.x, lo.x, hi.x), place(v.position.y, lo.y, hi.y), place(v.position.z, lo.z, hi.z)};
      m.vertices.push_back(v);
    }
    for (size_t i = 0; i < 6; ++i) m.indices.push_back(base + unit.indices[f * 6 + i] - static_cast<uint32_t>(f * 4));
  }
  return m;
}
}  // namespace

std::vector<StaticBatches::Piece> StaticBatches::piecesOf(const MeshRenderer& r) {
  if (r.mesh != PrimitiveMesh::Box || !isWide(r)) return {};
  Vector3 s = r.transform().lossyScale();
  int n[3];
  for (int a = 0; a < 3; ++a) {
    float len = std::fabs(a == 0 ? s.x : a == 1 ? s.y : s.z);
    n[a] = std::clamp(static_cast<int>(std::ceil(len / kCellSize)), 1, 64);
  }
  std::vector<Piece> out;
  auto at = [](int i, int count) { return -0.5f + static_cast<float>(i) / static_cast<float>(count); };
  for (int x = 0; x < n[0]; ++x)
    for (int y = 0; y < n[1]; ++y)
      for (int z = 0; z < n[2]; ++z)
        out.push_back({{at(x, n[0]), at(y, n[1]), at(z, n[2])}, {at(x + 1, n[0]), at(y + 1, n[1]), at(z + 1, n[2])}});
  return out;
}

uint64_t StaticBatches::signatureOf(const MeshRenderer& r) {
  uint64_t h = 0xCBF29CE484222325ull;
  h = mix(h, r.transform().version());
  h = mix(h, static_cast<uint64_t>(r.mesh));
  h = mix(h, static_cast<uint64_t>(r.texture));
  h = mix(h, static_cast<uint64_t>(r.gameObject().layer()));
  for (float c : {r.color.r, r.color.g, r.color.b, r.color.a}) h = mix(h, bits(c));
  return h;
}

StaticBatches::Key StaticBatches::cellAt(Vector3 p, int layer) {
  return {static_cast<int>(std::floor(p.x / kCellSize)), static_cast<int>(std::floor(p.z / kCellSize)), layer};
}

std::vector<StaticBatches::Key> StaticBatches::cellsOf(const MeshRenderer& r) {
  int layer = r.gameObject().layer();
  std::vector<Piece> pieces = piecesOf(r);
  if (pieces.empty()) {
    if (isWide(r)) return {{kWideCell, kWideCell, layer}};
    return {cellAt(r.transform().position(), layer)};
  }
  Matrix4 model = r.transform().localToWorldMatrix();
  std::vector<Key> out;
  for (const Piece& p : pieces) {
    Key k = cellAt(model.multiplyPoint((p.lo + p.hi) * 0.5f), layer);
    if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
  }
  return out;
}

void StaticBatches::leave(Entry& e) {
  if (!e.baked) return;
  e.baked = false;
  for (const Key& cell : e.cells)
    if (auto it = batches_.find(cell); it != batches_.end()) it->second.dirty = true;
}

void StaticBatches::update(const RenderScene& scene) {
  ++pass_;
  for (Renderer* base : scene.renderers()) {
    if (base->rendererKind() != RendererKind::Mesh) continue;
    auto& r = *static_cast<MeshRenderer*>(base);
    Entry& e = entries_[keyOf(r)];
    e.renderer = &r;
    e.seen = pass_;
    uint64_t sig = signatureOf(r);
    if (sig != e.signature || r.color.a < kOpaqueAlpha) {
      e.signature = sig;
      e.stableFrames = 1;
      leave(e);
      continue;
    }
    if (e.baked || ++e.stableFrames < kSettleFrames) continue;
    e.baked = true;
    e.cells = cellsOf(r);
    for (const Key& cell : e.cells) batches_[cell].dirty = true;
  }
  // Renderers that were disabled or destroyed since the last pass leave their batches.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.seen == pass_) {
      ++it;
      continue;
    }
    leave(it->second);
    it = entries_.erase(it);
  }
  for (auto& [key, batch] : batches_) batch.members.clear();
  for (auto& [id, e] : entries_)
    if (e.baked)
      for (const Key& cell : e.cells) batches_[cell].members.push_back(e.renderer);
  for (auto it = batches_.begin(); it != batches_.end();) {
    if (it->second.members.empty()) {
      it = batches_.erase(it);
      continue;
    }
    it->second.key = it->first;
    if (it->second.dirty) rebuild(it->second);
    ++it;
  }
}

void StaticBatches::rebuild(Batch& b) {
  b.geometry.clear();
  b.dirty = false;
  b.version = nextVersion_++;
  // Members in a fixed order, so a rebuild of the same content gives the same mesh.
  std::sort(b.members.begin(), b.members.end(),
            [](const MeshRenderer* x, const MeshRenderer* y) { return keyOf(*x) < keyOf(*y); });
  for (const MeshRenderer* r : b.members) {
    b.layer = r->gameObject().layer();
    static const MeshData meshes[] = {MeshBuilder::build(PrimitiveMesh::Box), MeshBuilder::build(PrimitiveMesh::Sphere),
                                      MeshBuilder::build(PrimitiveMesh::Capsule), MeshBuilder::build(PrimitiveMesh::Cylinder),
                                      MeshBuilder::build(PrimitiveMesh::Plane), MeshBuilder::build(PrimitiveMesh::Quad)};
    Matrix4 model = r->transform().localToWorldMatrix();
    std::vector<Piece> pieces = piecesOf(*r);
    if (pieces.empty()) {
      b.geometry.append(meshes[static_cast<size_t>(r->mesh)], primitiveExtents(r->mesh), model, r->color, r->texture);
      continue;
    }
    // Each piece keeps the whole box's surface coordinates, so road marks run on unbroken.
    for (const Piece& p : pieces)
      if (cellAt(model.multiplyPoint((p.lo + p.hi) * 0.5f), b.layer) == b.key)
        b.geometry.append(pieceMesh(p.lo, p.hi), primitiveExtents(r->mesh), model, r->color, r->texture);
  }
  // The placed corners bound the batch tightly; a sphere per member would reach past a
  // tall building's walls and keep patches behind the camera drawn.
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const BakedVertex& v : b.geometry.vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  b.lo = lo;
  b.hi = hi;
  b.centre = (lo + hi) * 0.5f;
  b.radius = (hi - lo).magnitude() * 0.5f;
}

void StaticBatches::visibleTo(const Camera& camera, std::vector<const Batch*>& out) const {
  out.clear();
  for (const auto& [key, batch] : batches_)
    if (camera.drawsLayer(batch.layer) && camera.seesBox(batch.lo, batch.hi)) out.push_back(&batch);
}

bool StaticBatches::isBaked(const MeshRenderer& r) const {
  auto it = entries_.find(keyOf(r));
  return it != entries_.end() && it->second.baked;
}

size_t StaticBatches::bakedCount() const {
  size_t n = 0;
  for (auto& [key, b] : batches_) n += b.members.size();
  return n;
}

}  // namespace engine
