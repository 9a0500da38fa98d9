#include "engine/render/StickmanRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

namespace {

// Rods along every bone but the head, plus the collar and pelvis pieces that join the limbs
// to the body (the skeleton leaves those gaps).
StickFigure fromPose(const Pose& pose) {
  StickFigure f;
  auto limb = [](int i) {
    Bone b = static_cast<Bone>(i);
    return b == Bone::UpperArmL || b == Bone::LowerArmL || b == Bone::UpperArmR || b == Bone::LowerArmR ||
           b == Bone::UpperLegL || b == Bone::LowerLegL || b == Bone::UpperLegR || b == Bone::LowerLegR;
  };
  for (int i = 0; i < kBoneCount; ++i) {
    if (i == boneIndex(Bone::Head)) continue;
    f.add(pose.start[static_cast<size_t>(i)], pose.end[static_cast<size_t>(i)], limb(i));
  }
  auto at = [&](Bone b) { return pose.segment(b); };
  f.add(at(Bone::Chest).end, at(Bone::UpperArmL).start, true);
  f.add(at(Bone::Chest).end, at(Bone::UpperArmR).start, true);
  f.add(at(Bone::Hips).start, at(Bone::UpperLegL).start, true);
  f.add(at(Bone::Hips).start, at(Bone::UpperLegR).start, true);
  Pose::Segment head = at(Bone::Head);
  f.head = head.start + (head.end - head.start) * 0.5f;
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
    if (j == i || (rods[j].start - end).sqrMagnitude() > 1e-8f || next.sqrMagnitude() < 1e-10f) continue;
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
  return local;
}

void StickmanRenderer::worldBounds(Vector3& centre, float& radius) const {
  Vector3 s = transform().lossyScale();
  float size = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  centre = transform().transformPoint({0, 0.9f, 0});
  radius = 1.2f * size;
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(StickmanRenderer) {
  t.field("color", &StickmanRenderer::color);
  t.field("thickness", &StickmanRenderer::thickness);
  t.field("headRadius", &StickmanRenderer::headRadius);
}
