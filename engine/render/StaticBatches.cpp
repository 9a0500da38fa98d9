/*
 * Merges mesh renderers whose signature has held for a run of updates into shared geometry, one
 * batch per cell and layer. update drives the work: it refreshes an entry per static mesh, marks a
 * batch dirty when an entry joins or leaves it, lists the members afresh and rebuilds the dirty
 * batches. The const queries read what the last update left behind. Pointers handed out by
 * visibleTo point into batches_ and die when an update erases that batch.
 */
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
}  // namespace

// Mixes in what the baked geometry is built from. A new property that changes the baked look must
// be mixed in too, or its batch would stay as it was.
uint64_t StaticBatches::signatureOf(const MeshRenderer& r) {
  uint64_t h = 0xCBF29CE484222325ull;
  h = mix(h, r.transform().version());
  h = mix(h, static_cast<uint64_t>(r.mesh));
  h = mix(h, static_cast<uint64_t>(r.texture));
  h = mix(h, static_cast<uint64_t>(r.gameObject().layer()));
  for (float c : {r.color.r, r.color.g, r.color.b, r.color.a}) h = mix(h, bits(c));
  return h;
}

StaticBatches::Key StaticBatches::cellOf(const MeshRenderer& r) {
  Vector3 p;
  float radius = 0;
  r.worldBounds(p, radius);
  if (radius > kCellSize) return {kWideCell, kWideCell, r.gameObject().layer()};
  p = r.transform().position();
  // floor keeps negative cells apart: x = -10 gives -1, where a plain cast would give 0 and join
  // it to the cell on the other side of the origin.
  return {static_cast<int>(std::floor(p.x / kCellSize)), static_cast<int>(std::floor(p.z / kCellSize)),
          r.gameObject().layer()};
}

void StaticBatches::leave(Entry& e) {
  if (!e.baked) return;
  e.baked = false;
  auto it = batches_.find(e.cell);
  if (it != batches_.end()) it->second.dirty = true;
}

void StaticBatches::update(const RenderScene& scene) {
  ++pass_;
  for (Renderer* base : scene.renderers()) {
    const MeshRenderer* mesh = base->asStaticMesh();
    if (!mesh) continue;
    const MeshRenderer& r = *mesh;
    Entry& e = entries_[keyOf(r)];
    e.renderer = &r;
    e.seen = pass_;
    uint64_t sig = signatureOf(r);
    // A see-through shape lands here on each pass, so its count stays at 1 and it is not baked.
    if (sig != e.signature || r.color.a < kOpaqueAlpha) {
      e.signature = sig;
      e.stableFrames = 1;
      leave(e);
      continue;
    }
    // The pass that saw the change counted as 1, so a shape bakes on the 30th pass in a row with
    // the same signature.
    if (e.baked || ++e.stableFrames < kSettleFrames) continue;
    e.baked = true;
    e.cell = cellOf(r);
    batches_[e.cell].dirty = true;
  }
  // Renderers that were disabled or destroyed since the last pass leave their batches.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.seen == pass_) {
      ++it;
      continue;
    }
    // leave uses the stored cell and not the renderer pointer, which may already dangle here.
    leave(it->second);
    it = entries_.erase(it);
  }
  // Stale entries must be gone by now, so that the lists hold just renderers seen in this pass.
  for (auto& [key, batch] : batches_) batch.members.clear();
  for (auto& [id, e] : entries_)
    if (e.baked) batches_[e.cell].members.push_back(e.renderer);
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
  // The counter is shared by the batches, so one that is erased and later made again under the
  // same key does not repeat an old version.
  b.version = nextVersion_++;
  // Members in a fixed order, so a rebuild of the same content gives the same mesh.
  std::sort(b.members.begin(), b.members.end(),
            [](const MeshRenderer* x, const MeshRenderer* y) { return keyOf(*x) < keyOf(*y); });
  for (const MeshRenderer* r : b.members) {
    b.layer = r->gameObject().layer();
    // Indexed by the value of r->mesh, so the order here must follow the PrimitiveMesh
    // enumerators.
    static const MeshData meshes[] = {MeshBuilder::build(PrimitiveMesh::Box), MeshBuilder::build(PrimitiveMesh::Sphere),
                                      MeshBuilder::build(PrimitiveMesh::Capsule), MeshBuilder::build(PrimitiveMesh::Cylinder),
                                      MeshBuilder::build(PrimitiveMesh::Plane), MeshBuilder::build(PrimitiveMesh::Quad)};
    b.geometry.append(meshes[static_cast<size_t>(r->mesh)], primitiveExtents(r->mesh), r->transform().localToWorldMatrix(),
                      r->color, r->texture);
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
  // Half the box's diagonal: a box of 10 by 20 by 10 gives about 12.2.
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
