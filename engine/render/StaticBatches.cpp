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

uint64_t StaticBatches::signatureOf(const MeshRenderer& r) {
  uint64_t h = 0xCBF29CE484222325ull;
  h = mix(h, r.transform().version());
  h = mix(h, static_cast<uint64_t>(r.mesh()));
  h = mix(h, static_cast<uint64_t>(r.texture()));
  h = mix(h, static_cast<uint64_t>(r.gameObject().layer()));
  for (float c : {r.color().r, r.color().g, r.color().b, r.color().a}) h = mix(h, bits(c));
  return h;
}

StaticBatches::Key StaticBatches::cellOf(const MeshRenderer& r) {
  Vector3 p;
  float radius = 0;
  r.worldBounds(p, radius);
  p = r.transform().position();
  if (radius > kCellSize) {
    auto wide = [](float v) { return kWideCell + static_cast<int>(std::floor(v / kWideCellSize + 0.5f)); };
    return {wide(p.x), wide(p.z), r.gameObject().layer()};
  }
  return {static_cast<int>(std::floor(p.x / kCellSize)), static_cast<int>(std::floor(p.z / kCellSize)),
          r.gameObject().layer()};
}

void StaticBatches::leave(Entry& e) {
  if (!e.baked) return;
  e.baked = false;
  auto it = batches_.find(e.cell);
  if (it != batches_.end()) it->second.dirty = true;
}

StaticBatches::Entry& StaticBatches::entryFor(const MeshRenderer& r) {
  const uint64_t key = keyOf(r);
  size_t slot = r.batchSlot_;
  if (slot < entries_.size() && entries_[slot].renderer == &r && entries_[slot].key == key) return entries_[slot];
  auto found = slots_.find(key);
  if (found != slots_.end()) {
    r.batchSlot_ = found->second;
    return entries_[found->second];
  }
  if (freeEntries_.empty()) {
    slot = entries_.size();
    entries_.emplace_back();
  } else {
    slot = freeEntries_.back();
    freeEntries_.pop_back();
  }
  entries_[slot] = Entry{};
  entries_[slot].key = key;
  entries_[slot].renderer = &r;
  slots_[key] = slot;
  r.batchSlot_ = slot;
  ++liveEntries_;
  return entries_[slot];
}

const StaticBatches::Entry* StaticBatches::findEntry(const MeshRenderer& r) const {
  const uint64_t key = keyOf(r);
  size_t slot = r.batchSlot_;
  if (slot < entries_.size() && entries_[slot].renderer == &r && entries_[slot].key == key) return &entries_[slot];
  auto found = slots_.find(key);
  return found == slots_.end() ? nullptr : &entries_[found->second];
}

const std::vector<Renderer*>* StaticBatches::unbaked(const RenderScene& scene) const {
  return unbakedScene_ == &scene && unbakedMembership_ == scene.membershipChanges() ? &unbaked_ : nullptr;
}

void StaticBatches::update(const RenderScene& scene) {
  ++pass_;
  unbaked_.clear();
  unbakedScene_ = &scene;
  unbakedMembership_ = scene.membershipChanges();
  size_t seen = 0;
  bool changed = false;  // a shape joined or left a batch
  for (Renderer* base : scene.renderers()) {
    const MeshRenderer* mesh = base->asStaticMesh();
    if (!mesh) {
      unbaked_.push_back(base);
      continue;
    }
    const MeshRenderer& r = *mesh;
    Entry& e = entryFor(r);
    if (e.seen != pass_) ++seen;
    e.seen = pass_;
    uint64_t sig = signatureOf(r);
    if (sig != e.signature || r.color().a < kOpaqueAlpha) {
      e.signature = sig;
      e.stableFrames = 1;
      changed = changed || e.baked;
      leave(e);
      unbaked_.push_back(base);
      continue;
    }
    if (e.baked) continue;
    if (++e.stableFrames < kSettleFrames) {
      unbaked_.push_back(base);
      continue;
    }
    e.baked = true;
    e.cell = cellOf(r);
    batches_[e.cell].dirty = true;
    changed = true;
  }
  // Renderers that were disabled or destroyed since the last pass leave their batches.
  if (seen != liveEntries_) {
    for (size_t slot = 0; slot < entries_.size(); ++slot) {
      Entry& e = entries_[slot];
      if (!e.renderer || e.seen == pass_) continue;
      changed = changed || e.baked;
      leave(e);
      slots_.erase(e.key);
      e = Entry{};
      freeEntries_.push_back(slot);
      --liveEntries_;
    }
  }
  if (!changed) return;
  for (auto& [key, batch] : batches_) batch.members.clear();
  for (const Entry& e : entries_)
    if (e.renderer && e.baked) batches_[e.cell].members.push_back(e.renderer);
  // A batch that emptied leaves its slot for the next batch of its patch and layer; a batch in a
  // new place goes after the others while the buffers have room; each rebuilt batch is
  // rewritten where it is. Only one that outgrew its slot, or a new one with no room left, lays
  // every slot out again.
  bool relayout = false;
  for (auto it = batches_.begin(); it != batches_.end();) {
    Batch& b = it->second;
    if (b.members.empty()) {
      if (b.indexRoom > 0) {
        freed_[it->first] = {b.firstVertex, b.vertexRoom, b.firstIndex, b.indexRoom, nextVersion_++};
        slotAt(b.firstIndex).batch = nullptr;
      }
      it = batches_.erase(it);
      continue;
    }
    b.key = it->first;
    if (b.indexRoom == 0) {
      if (auto f = freed_.find(b.key); f != freed_.end()) {
        b.firstVertex = f->second.firstVertex;
        b.vertexRoom = f->second.vertexRoom;
        b.firstIndex = f->second.firstIndex;
        b.indexRoom = f->second.indexRoom;
        freed_.erase(f);
        slotAt(b.firstIndex).batch = &b;
      }
    }
    if (b.dirty) rebuild(b);
    if (b.indexRoom == 0 && !relayout) relayout = !append(b);
    relayout = relayout || b.geometry.vertices.size() > b.vertexRoom || b.geometry.indices.size() > b.indexRoom;
    ++it;
  }
  if (relayout) layOut();
}

namespace {
// A quarter more than today's, enough for a few shapes knocked out and back in.
size_t vertexRoomFor(size_t vertices) { return vertices + vertices / 4; }
size_t indexRoomFor(size_t indices) { return indices + (indices / 4) / 3 * 3; }
}  // namespace

StaticBatches::Slot& StaticBatches::slotAt(size_t firstIndex) {
  auto it = std::lower_bound(order_.begin(), order_.end(), firstIndex,
                             [](const Slot& s, size_t first) { return s.firstIndex < first; });
  return *it;  // every laid-out batch has its slot there
}

bool StaticBatches::append(Batch& b) {
  const size_t vertices = vertexRoomFor(b.geometry.vertices.size()), indices = indexRoomFor(b.geometry.indices.size());
  if (vertexRoom_ + vertices > vertexCapacity_ || indexRoom_ + indices > indexCapacity_) return false;
  b.firstVertex = vertexRoom_;
  b.vertexRoom = vertices;
  b.firstIndex = indexRoom_;
  b.indexRoom = indices;
  vertexRoom_ += vertices;
  indexRoom_ += indices;
  order_.push_back({&b, b.firstIndex});
  return true;
}

void StaticBatches::layOut() {
  ++layoutVersion_;
  freed_.clear();
  order_.clear();
  vertexRoom_ = indexRoom_ = 0;
  for (auto& [key, b] : batches_) {
    b.firstVertex = vertexRoom_;
    b.vertexRoom = vertexRoomFor(b.geometry.vertices.size());
    b.firstIndex = indexRoom_;
    b.indexRoom = indexRoomFor(b.geometry.indices.size());
    vertexRoom_ += b.vertexRoom;
    indexRoom_ += b.indexRoom;
    order_.push_back({&b, b.firstIndex});
  }
  // Room after the slots for batches that settle in new places later (a marker, a parked car).
  vertexCapacity_ = vertexRoom_ + vertexRoom_ / 8 + 1024;
  indexCapacity_ = indexRoom_ + (indexRoom_ / 8) / 3 * 3 + 1536;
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
    static const MeshData meshes[] = {
        MeshBuilder::build(PrimitiveMesh::Box),     MeshBuilder::build(PrimitiveMesh::Sphere),
        MeshBuilder::build(PrimitiveMesh::Capsule), MeshBuilder::build(PrimitiveMesh::Cylinder),
        MeshBuilder::build(PrimitiveMesh::Plane),   MeshBuilder::build(PrimitiveMesh::Quad)};
    b.geometry.append(meshes[static_cast<size_t>(r->mesh())], primitiveExtents(r->mesh()),
                      r->transform().localToWorldMatrix(), r->color(), r->texture());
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

void StaticBatches::runsFor(const Camera& camera, std::vector<Run>& out) const {
  out.clear();
  bool open = false;  // the last run may still grow
  size_t bridge = 0;  // indices of culled batches since the last seen one
  for (const Slot& slot : order_) {
    if (!slot.batch) continue;  // freed: empty triangles, nothing to draw through
    const Batch& b = *slot.batch;
    if (!camera.drawsLayer(b.layer)) {
      open = false;  // never draw what the camera leaves out on purpose
      continue;
    }
    if (!camera.seesBox(b.lo, b.hi)) {
      bridge += b.indexRoom;
      continue;
    }
    if (open && bridge <= kBridgeIndices) {
      Run& run = out.back();
      run.indexCount = b.firstIndex + b.geometry.indices.size() - run.firstIndex;
    } else {
      out.push_back({b.firstIndex, b.geometry.indices.size(), 0, 0});
    }
    out.back().batches += 1;
    out.back().members += b.members.size();
    open = true;
    bridge = 0;
  }
}

bool StaticBatches::isBaked(const MeshRenderer& r) const {
  const Entry* e = findEntry(r);
  return e && e->baked;
}

size_t StaticBatches::bakedCount() const {
  size_t n = 0;
  for (auto& [key, b] : batches_) n += b.members.size();
  return n;
}

}  // namespace engine
