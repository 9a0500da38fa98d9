/*
 * Mixes and mirrors the per-bone angles of a LocalPose, then solves them into joint positions and
 * rotations. solve() walks the bones in index order and hangs each on its parent's finished
 * result, so it relies on Skeleton keeping parents before children. placed() then carries a solved
 * pose into another space. The loops stop at Skeleton::count(), so array slots past it are not
 * touched.
 */
#include "engine/anim/Pose.h"

#include <cmath>

namespace engine {
namespace {

// Solving runs for every animator every frame: the quaternion maths is spelt out here so it
// inlines, and axes at zero cost no trigonometry.
inline Quaternion mul(Quaternion a, Quaternion b) {
  // The product turns by b first and then by a, so a parent's rotation goes on the left.
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline Vector3 rotate(Quaternion q, Vector3 v) {
  // This shortcut for q * v * conjugate(q) holds only for unit quaternions. With 90 degrees about
  // z and v = (1, 0, 0), t is about (0, 1.41, 0) and the sum comes to (0, 1, 0).
  Vector3 u{q.x, q.y, q.z};
  Vector3 t = Vector3::cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::cross(u, t);
}

inline void halfSinCos(float deg, float& s, float& c) {
  if (deg == 0) {
    s = 0, c = 1;
    return;
  }
  float h = deg * (kDeg2Rad * 0.5f);
  s = std::sin(h), c = std::cos(h);
}

// Quaternion::euler (z, then x, then y) in closed form.
inline Quaternion fromAngles(Vector3 deg) {
  float sx, cx, sy, cy, sz, cz;
  halfSinCos(deg.x, sx, cx);
  halfSinCos(deg.y, sy, cy);
  halfSinCos(deg.z, sz, cz);
  float ax = cy * sx, ay = sy * cx, az = -sy * sx, aw = cy * cx;  // qy * qx
  return {ax * cz + ay * sz, ay * cz - ax * sz, aw * sz + az * cz, aw * cz - az * sz};
}

}  // namespace

void LocalPose::addScaled(const LocalPose& o, float w) {
  for (int i = 0, n = Skeleton::count(); i < n; ++i) angles[i] += o.angles[i] * w;
  hipsOffset += o.hipsOffset * w;
}

void LocalPose::blendTowards(const LocalPose& o, float w, const std::array<bool, kMaxBones>* mask) {
  for (int i = 0, n = Skeleton::count(); i < n; ++i)
    if (!mask || (*mask)[i]) angles[i] += (o.angles[i] - angles[i]) * w;
  // The hips' offset has no mask entry of its own and follows bone 0, the root.
  if (!mask || (*mask)[0]) hipsOffset += (o.hipsOffset - hipsOffset) * w;
}

LocalPose LocalPose::mirrored() const {
  LocalPose out;
  for (int i = 0, n = Skeleton::count(); i < n; ++i) {
    Vector3 a = angles[i];
    // Reflecting across the x = 0 plane keeps turns about x and reverses those about y and z.
    out.angles[Skeleton::mirror(i)] = {a.x, -a.y, -a.z};
  }
  out.hipsOffset = {-hipsOffset.x, hipsOffset.y, hipsOffset.z};
  return out;
}

Pose Pose::solve(const LocalPose& local) {
  Pose p;
  for (int i = 0, n = Skeleton::count(); i < n; ++i) {
    const BoneDef& def = Skeleton::bone(i);
    Quaternion q = fromAngles(local.angles[i]);
    if (def.parent < 0) {
      p.start[i] = def.offset + local.hipsOffset;
      p.rotation[i] = q;
    } else {
      p.start[i] = p.start[def.parent] + rotate(p.rotation[def.parent], def.offset);
      p.rotation[i] = mul(p.rotation[def.parent], q);
    }
    p.end[i] = p.start[i] + rotate(p.rotation[i], def.tip);
  }
  return p;
}

Pose Pose::placed(Vector3 position, Quaternion rot, Vector3 scale) const {
  Pose out;
  for (int i = 0, n = Skeleton::count(); i < n; ++i) {
    // Scale comes before rotation, so it stretches along the character's own axes.
    out.start[i] = position + rotate(rot, Vector3::scale(start[i], scale));
    out.end[i] = position + rotate(rot, Vector3::scale(end[i], scale));
    out.rotation[i] = mul(rot, rotation[i]);
  }
  return out;
}

}  // namespace engine
