#include "engine/render/StickmanRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {

// Rods along every bone but the head, then the bridges that join bones starting away from
// their parents (a collar, a pelvis) to them.
StickFigure fromPose(const Pose& pose) {
  StickFigure f;
  const int n = Skeleton::count();
  for (int i = 0; i < n; ++i) {
    BoneShape shape = Skeleton::bone(i).shape;
    if (shape == BoneShape::Head) continue;
    f.add(pose.start[static_cast<size_t>(i)], pose.end[static_cast<size_t>(i)], shape == BoneShape::Limb);
  }
  // A bridge ends at the child bone's start. A bone adds at most one rod and one bridge, which is
  // what kMaxRods leaves room for.
  for (int i = 0; i < n; ++i) {
    const BoneDef& def = Skeleton::bone(i);
    if (def.bridge == BoneBridge::None || def.parent < 0) continue;
    Pose::Segment parent = pose.segment(def.parent);
    f.add(def.bridge == BoneBridge::FromParentStart ? parent.start : parent.end, pose.start[static_cast<size_t>(i)],
          true);
  }
  // The first head bone wins, and the head's centre is halfway along it.
  for (int i = 0; i < n; ++i) {
    if (Skeleton::bone(i).shape != BoneShape::Head) continue;
    Pose::Segment head = pose.segment(i);
    f.head = head.start + (head.end - head.start) * 0.5f;
    f.hasHead = true;
    break;
  }
  return f;
}

}  // namespace

bool StickFigure::showsJoint(size_t i) const {
  if (i >= rodCount || !rods[i].roundEnd) return false;
  // cos 2 degrees: a corner that leaves a gap of under 2 mm on a limb 9 cm thick.
  constexpr float kStraight = 0.99939f;
  Vector3 end = rods[i].end, along = end - rods[i].start;
  if (along.sqrMagnitude() < 1e-10f) return true;
  along = along.normalized();
  for (size_t j = 0; j < rodCount; ++j) {
    Vector3 next = rods[j].end - rods[j].start;
    // The limit is on the squared distance, so rods count as connected when the gap is at most
    // 0.0001 units.
    if (j == i || (rods[j].start - end).sqrMagnitude() > 1e-8f || next.sqrMagnitude() < 1e-10f) continue;
    // A bend of 3 degrees gives 0.9986 and keeps the ball; 1 degree gives 0.99985 and drops it.
    // One straight continuation is enough, even if other rods branch off here.
    if (Vector3::dot(along, next.normalized()) > kStraight) return false;
  }
  return true;
}

StickFigure StickFigure::restPose() {
  static const StickFigure rest = fromPose(Pose::solve(LocalPose{}));
  return rest;
}

StickFigure StickmanRenderer::figure() const {
  // The animator usually sits on the same object; on a parent its world pose is brought here.
  if (auto* animator = gameObject().getComponent<Animator>(); animator && animator->isActiveAndEnabled())
    return fromPose(animator->localPose());
  auto* animator = gameObject().getComponentInParent<Animator>();
  if (!animator || !animator->isActiveAndEnabled()) return StickFigure::restPose();
  StickFigure world = fromPose(animator->pose());
  StickFigure local;
  for (size_t i = 0; i < world.rodCount; ++i)
    local.add(transform().inverseTransformPoint(world.rods[i].start), transform().inverseTransformPoint(world.rods[i].end));
  local.head = transform().inverseTransformPoint(world.head);
  local.hasHead = world.hasHead;
  return local;
}

void StickmanRenderer::worldBounds(Vector3& centre, float& radius) const {
  // From the transform alone (the pose stays within it), so worked out again only when it moved.
  const uint32_t version = transform().version();
  if (!boundsKnown_ || boundsVersion_ != version) {
    Vector3 s = transform().lossyScale();
    float size = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    boundsCentre_ = transform().transformPoint({0, 0.9f, 0});
    boundsRadius_ = 1.2f * size;
    boundsVersion_ = version;
    boundsKnown_ = true;
  }
  centre = boundsCentre_;
  radius = boundsRadius_;
}

namespace {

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
  // The head here is the joint ball. The joint mesh stays empty in this set and the tiny one, so
  // appendDraws must not ask for it outside Detailed.
  static const FigureMeshes bare{MeshBuilder::buildSlot(kRodSlot), MeshBuilder::buildSlot(kJointSlot), {}};
  static const FigureMeshes tiny{MeshBuilder::rod(3), MeshBuilder::sphere(4, 2), {}};
  return detail == FigureDetail::Detailed ? detailed : detail == FigureDetail::Bare ? bare : tiny;
}

}  // namespace

void StickmanRenderer::appendDraws(DrawList& out, const Camera& cam) const {
  StickFigure shape = figure();
  Matrix4 toWorld = transform().localToWorldMatrix();
  Vector3 ls = transform().lossyScale();
  float size = std::max({std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)});
  float pixels = pixelsTall(cam, transform().position(), 1.8f * size);
  FigureDetail detail = pixels >= kStickmanDetailPixels ? FigureDetail::Detailed
                        : pixels >= kStickmanTinyPixels ? FigureDetail::Bare
                                                        : FigureDetail::Tiny;
  const FigureMeshes& meshes = figureMeshes(detail);
  float t = thickness * size;
  // A ball needs no rotation, so one matrix serves the joints and just its translation, elements
  // 12 to 14, changes from rod to rod.
  Matrix4 joint = Matrix4::trs({}, Quaternion::identity(), Vector3::one() * t);
  for (size_t i = 0; i < shape.rodCount; ++i) {
    // The ends go to world space before the rod is measured, so an uneven scale stretches its
    // length while its thickness follows the largest axis.
    Vector3 pa = toWorld.multiplyPoint(shape.rods[i].start), pb = toWorld.multiplyPoint(shape.rods[i].end);
    Vector3 d = pb - pa;
    float len = d.magnitude();
    // Too short to divide by its length; its ball is skipped as well.
    if (len < 1e-5f) continue;
    Quaternion r = Quaternion::fromToRotation(Vector3::up(), d / len);
    // Scaling by half the length about the midpoint fits a rod mesh that spans -1 to 1 along y.
    out.figures.append(meshes.rod, Matrix4::trs((pa + pb) * 0.5f, r, {t, len * 0.5f, t}), color);
    if (detail != FigureDetail::Detailed || !shape.showsJoint(i)) continue;
    // A ball rounds the joint at the rod's far end.
    joint.m[12] = pb.x;
    joint.m[13] = pb.y;
    joint.m[14] = pb.z;
    out.figures.append(meshes.joint, joint, color);
  }
  if (shape.hasHead) {
    // The full width of the head: a headRadius of 0.15 at size 2 gives 0.6.
    float head = 2 * headRadius * size;
    out.figures.append(meshes.head,
                       Matrix4::trs(toWorld.multiplyPoint(shape.head), transform().rotation(), Vector3::one() * head),
                       color);
  }
  if (detail == FigureDetail::Detailed) out.addShadow(transform().position(), 0.45f * size);
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(StickmanRenderer) {
  t.field("color", &StickmanRenderer::color);
  t.field("thickness", &StickmanRenderer::thickness);
  t.field("headRadius", &StickmanRenderer::headRadius);
}
