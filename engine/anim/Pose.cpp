#include "engine/anim/Pose.h"

#include <cmath>

namespace engine {
namespace {

// Quaternion::euler with the zero axes skipped: most bones swing about one axis only.
Quaternion fromAngles(Vector3 deg) {
  Quaternion q = Quaternion::identity();
  if (deg.z != 0) q = Quaternion::angleAxis(deg.z, Vector3::forward());
  if (deg.x != 0) q = Quaternion::angleAxis(deg.x, Vector3::right()) * q;
  if (deg.y != 0) q = Quaternion::angleAxis(deg.y, Vector3::up()) * q;
  return q;
}

}  // namespace

void LocalPose::addScaled(const LocalPose& o, float w) {
  for (int i = 0; i < kBoneCount; ++i) angles[i] += o.angles[i] * w;
  hipsOffset += o.hipsOffset * w;
}

void LocalPose::blendTowards(const LocalPose& o, float w, const std::array<bool, kBoneCount>* mask) {
  for (int i = 0; i < kBoneCount; ++i)
    if (!mask || (*mask)[i]) angles[i] += (o.angles[i] - angles[i]) * w;
  if (!mask || (*mask)[boneIndex(Bone::Hips)]) hipsOffset += (o.hipsOffset - hipsOffset) * w;
}

LocalPose LocalPose::mirrored() const {
  LocalPose out;
  for (int i = 0; i < kBoneCount; ++i) {
    Vector3 a = angles[i];
    out.angles[Skeleton::mirror(i)] = {a.x, -a.y, -a.z};
  }
  out.hipsOffset = {-hipsOffset.x, hipsOffset.y, hipsOffset.z};
  return out;
}

Pose Pose::solve(const LocalPose& local) {
  Pose p;
  for (int i = 0; i < kBoneCount; ++i) {
    const BoneDef& def = Skeleton::bone(i);
    Quaternion q = fromAngles(local.angles[i]);
    if (def.parent < 0) {
      p.start[i] = def.offset + local.hipsOffset;
      p.rotation[i] = q;
    } else {
      p.start[i] = p.start[def.parent] + p.rotation[def.parent] * def.offset;
      p.rotation[i] = p.rotation[def.parent] * q;
    }
    p.end[i] = p.start[i] + p.rotation[i] * def.tip;
  }
  return p;
}

Pose Pose::placed(Vector3 position, Quaternion rot, Vector3 scale) const {
  Pose out;
  for (int i = 0; i < kBoneCount; ++i) {
    out.start[i] = position + rot * Vector3::scale(start[i], scale);
    out.end[i] = position + rot * Vector3::scale(end[i], scale);
    out.rotation[i] = rot * rotation[i];
  }
  return out;
}

}  // namespace engine
