#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/StaticBatches.h"
#include "engine/render/StickmanRenderer.h"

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

void addInstance(DrawList& out, size_t slot, const Matrix4& model, Color color, SurfaceTexture texture) {
  auto& list = color.a < kOpaqueAlpha ? out.transparent : out.opaque;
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

void addInstance(DrawList& out, PrimitiveMesh mesh, const Matrix4& model, Color color, SurfaceTexture texture) {
  addInstance(out, static_cast<size_t>(mesh), model, color, texture);
}

// How tall something of the given height at centre looks in the camera's viewport.
float pixelsTall(const Camera& cam, Vector3 centre, float height) {
  float viewport = cam.pixelRect().height;
  if (cam.orthographic) return height / std::max(1e-4f, 2 * cam.orthographicSize) * viewport;
  float z = Vector3::dot(centre - cam.transform().position(), cam.transform().forward());
  if (z < 0.01f) return 1e9f;
  return height / (2 * z * std::tan(cam.fieldOfView * kDeg2Rad * 0.5f)) * viewport;
}

void quad(std::vector<EffectVertex>& out, Vector3 centre, Vector3 right, Vector3 up, Color c) {
  Vector3 a = centre - right - up, b = centre + right - up, d = centre - right + up, e = centre + right + up;
  out.insert(out.end(), {{a, c, {0, 0}}, {b, c, {1, 0}}, {e, c, {1, 1}}, {a, c, {0, 0}}, {e, c, {1, 1}}, {d, c, {0, 1}}});
}

void addShadow(DrawList& out, Vector3 feet, float radius) {
  Vector3 centre{feet.x, feet.y + 0.03f, feet.z};
  quad(out.shadows, centre, {radius, 0, 0}, {0, 0, radius}, {0, 0, 0, 0.35f});
}

// The meshes a stickman is made of, finest first: detailed (a round head, balls at the
// bending joints), bare (coarse rods and head), tiny (the fewest triangles that still read as
// a figure).
enum class FigureDetail { Detailed, Bare, Tiny };

struct FigureMeshes {
  MeshData rod, head, joint;
};

const FigureMeshes& figureMeshes(FigureDetail detail) {
  static const FigureMeshes detailed{MeshBuilder::buildSlot(kRodSlot), MeshBuilder::sphere(12, 8),
                                     MeshBuilder::buildSlot(kJointSlot)};
  static const FigureMeshes bare{MeshBuilder::buildSlot(kRodSlot), MeshBuilder::buildSlot(kJointSlot), {}};
  static const FigureMeshes tiny{MeshBuilder::rod(3), MeshBuilder::sphere(4, 2), {}};
  return detail == FigureDetail::Detailed ? detailed : detail == FigureDetail::Bare ? bare : tiny;
}

void addStickman(DrawList& out, const StickmanRenderer& s, const Camera& cam) {
  StickFigure figure = s.figure();
  Matrix4 toWorld = s.transform().localToWorldMatrix();
  Vector3 ls = s.transform().lossyScale();
  float size = std::max({std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)});
  float pixels = pixelsTall(cam, s.transform().position(), 1.8f * size);
  FigureDetail detail = pixels >= kStickmanDetailPixels ? FigureDetail::Detailed
                        : pixels >= kStickmanTinyPixels ? FigureDetail::Bare
                                                        : FigureDetail::Tiny;
  const FigureMeshes& meshes = figureMeshes(detail);
  float t = s.thickness * size;
  Matrix4 joint = Matrix4::trs({}, Quaternion::identity(), Vector3::one() * t);
  for (size_t i = 0; i < figure.rodCount; ++i) {
    Vector3 pa = toWorld.multiplyPoint(figure.rods[i].start), pb = toWorld.multiplyPoint(figure.rods[i].end);
    Vector3 d = pb - pa;
    float len = d.magnitude();
    if (len < 1e-5f) continue;
    Quaternion r = Quaternion::fromToRotation(Vector3::up(), d / len);
    out.figures.append(meshes.rod, Matrix4::trs((pa + pb) * 0.5f, r, {t, len * 0.5f, t}), s.color);
    if (detail != FigureDetail::Detailed || !figure.showsJoint(i)) continue;
    // A ball rounds the joint at the rod's far end.
    joint.m[12] = pb.x;
    joint.m[13] = pb.y;
    joint.m[14] = pb.z;
    out.figures.append(meshes.joint, joint, s.color);
  }
  float head = 2 * s.headRadius * size;
  out.figures.append(meshes.head,
                     Matrix4::trs(toWorld.multiplyPoint(figure.head), s.transform().rotation(), Vector3::one() * head),
                     s.color);
  if (detail == FigureDetail::Detailed) addShadow(out, s.transform().position(), 0.45f * size);
}

void addLine(DrawList& out, const LineRenderer& line, const Camera& cam) {
  const size_t count = line.positions.size();
  if (count < 2) return;
  Vector3 camPos = cam.transform().position(), camForward = cam.transform().forward();
  float last = static_cast<float>(count - 1);
  Vector3 b = line.worldPosition(0);
  for (size_t i = 0; i + 1 < count; ++i) {
    Vector3 a = b, dir;
    b = line.worldPosition(i + 1);
    dir = b - a;
    Vector3 toCam = cam.orthographic ? -camForward : camPos - (a + b) * 0.5f;
    Vector3 side = Vector3::cross(dir, toCam).normalized();
    if (side.sqrMagnitude() < 0.5f) continue;  // seen end-on: nothing to show
    float ta = static_cast<float>(i) / last, tb = static_cast<float>(i + 1) / last;
    Vector3 wa = side * (line.widthAt(ta) * 0.5f), wb = side * (line.widthAt(tb) * 0.5f);
    auto mix = [&](float t) {
      return Color{mathf::lerp(line.startColor.r, line.endColor.r, t), mathf::lerp(line.startColor.g, line.endColor.g, t),
                   mathf::lerp(line.startColor.b, line.endColor.b, t), mathf::lerp(line.startColor.a, line.endColor.a, t)};
    };
    Color ca = mix(ta), cb = mix(tb);
    Vector2 none{-1, 0};
    out.blended.insert(out.blended.end(), {{a - wa, ca, none}, {a + wa, ca, none}, {b + wb, cb, none},
                                           {a - wa, ca, none}, {b + wb, cb, none}, {b - wb, cb, none}});
  }
}

void addParticles(DrawList& out, const ParticleSystem& ps, const Camera& cam) {
  auto& target = ps.additive ? out.additive : out.blended;
  Vector3 right = cam.transform().right(), up = cam.transform().up();
  Matrix4 toWorld = ps.transform().localToWorldMatrix();
  for (const Particle& p : ps.particles()) {
    Vector3 pos = ps.simulateInWorldSpace ? p.position : toWorld.multiplyPoint(p.position);
    float h = p.size * 0.5f;
    quad(target, pos, right * h, up * h, ps.colorOf(p));
  }
}

}  // namespace

void DrawListBuilder::build(const Camera& camera, const RenderScene& scene, DrawList& out,
                            const StaticBatches* batches) {
  out.clear();
  for (Renderer* r : scene.renderers()) {
    if (!camera.drawsLayer(r->gameObject().layer())) continue;
    if (batches && r->rendererKind() == RendererKind::Mesh && batches->isBaked(*static_cast<MeshRenderer*>(r))) continue;
    Vector3 centre;
    float radius = 0;
    r->worldBounds(centre, radius);
    if (!camera.seesSphere(centre, radius)) continue;
    switch (r->rendererKind()) {
      case RendererKind::Mesh: {
        auto* m = static_cast<MeshRenderer*>(r);
        addInstance(out, m->mesh, m->transform().localToWorldMatrix(), m->color, m->texture);
        break;
      }
      case RendererKind::Stickman: addStickman(out, *static_cast<StickmanRenderer*>(r), camera); break;
      case RendererKind::Line: addLine(out, *static_cast<LineRenderer*>(r), camera); break;
      case RendererKind::Particles: addParticles(out, *static_cast<ParticleSystem*>(r), camera); break;
    }
  }
}

}  // namespace engine
