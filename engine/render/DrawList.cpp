/*
 * Turns one camera's view of a scene into per-shape instance lists and effect triangles. A build
 * empties the list, then puts the renderers through layer, batch and sphere tests, and those that
 * pass append their own draws. The helpers pack instances and quads, and the pixel measure reads
 * the camera without touching a list.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "engine/render/StaticBatches.h"

namespace engine {

void DrawList::clear() {
  for (auto& v : opaque) v.clear();
  for (auto& v : transparent) v.clear();
  figures.clear();
  shadows.clear();
  blended.clear();
  additive.clear();
}

size_t DrawList::instanceCount() const {
  size_t n = 0;
  for (auto& v : opaque) n += v.size();
  for (auto& v : transparent) n += v.size();
  return n;
}

namespace {

constexpr float kOpaqueAlpha = 0.995f;

}  // namespace

void DrawList::addInstance(size_t slot, const Matrix4& model, Color color, SurfaceTexture texture) {
  // Alpha 0.99 goes to the transparent batch, 0.995 and above to the opaque one. The slot is not
  // range-checked, so it must be below kMeshSlots.
  auto& list = color.a < kOpaqueAlpha ? transparent : opaque;
  MeshInstance inst;
  std::memcpy(inst.model, model.m, sizeof inst.model);
  inst.color[0] = color.r;
  inst.color[1] = color.g;
  inst.color[2] = color.b;
  inst.color[3] = color.a;
  inst.params[0] = static_cast<float>(texture);
  inst.params[1] = inst.params[2] = inst.params[3] = 0;
  list[slot].push_back(inst);
}

void DrawList::addInstance(PrimitiveMesh mesh, const Matrix4& model, Color color, SurfaceTexture texture) {
  addInstance(static_cast<size_t>(mesh), model, color, texture);
}

void DrawList::addShadow(Vector3 feet, float radius) {
  // Lifted 3 cm so the quad does not share the ground's depth.
  Vector3 centre{feet.x, feet.y + 0.03f, feet.z};
  appendQuad(shadows, centre, {radius, 0, 0}, {0, 0, radius}, {0, 0, 0, 0.35f});
}

float pixelsTall(const Camera& cam, Vector3 centre, float height) {
  float viewport = cam.pixelRect().height;
  // With orthographicSize 5 and a 1920-pixel viewport, 1 unit gives 1 / 10 * 1920 = 192 pixels.
  if (cam.orthographic) return height / std::max(1e-4f, 2 * cam.orthographicSize) * viewport;
  float z = Vector3::dot(centre - cam.transform().position(), cam.transform().forward());
  // Keeps the division below from meeting a zero or negative depth.
  if (z < 0.01f) return 1e9f;
  return height / (2 * z * std::tan(cam.fieldOfView * kDeg2Rad * 0.5f)) * viewport;
}

void appendQuad(std::vector<EffectVertex>& out, Vector3 centre, Vector3 right, Vector3 up, Color c) {
  Vector3 a = centre - right - up, b = centre + right - up, d = centre - right + up, e = centre + right + up;
  // Triangles a-b-e and a-e-d share the diagonal and wind the same way.
  out.insert(out.end(),
             {{a, c, {0, 0}}, {b, c, {1, 0}}, {e, c, {1, 1}}, {a, c, {0, 0}}, {e, c, {1, 1}}, {d, c, {0, 1}}});
}

void DrawListBuilder::build(const Camera& camera, const RenderScene& scene, DrawList& out,
                            const StaticBatches* batches) {
  out.clear();
  // With batches, only what they do not hold: settled buildings cost the cameras nothing each.
  const std::vector<Renderer*>* unbaked = batches ? batches->unbaked(scene) : nullptr;
  for (Renderer* r : unbaked ? *unbaked : scene.renderers()) {
    if (!camera.drawsLayer(r->gameObject().layer())) continue;
    // A null unbaked list means walking the whole scene, so baked meshes are skipped here one by
    // one.
    if (batches && !unbaked) {
      const MeshRenderer* mesh = r->asStaticMesh();
      if (mesh && batches->isBaked(*mesh)) continue;
    }
    Vector3 centre;
    float radius = 0;
    r->worldBounds(centre, radius);
    if (!camera.seesSphere(centre, radius)) continue;
    r->appendDraws(out, camera);
  }
}

}  // namespace engine
