/*
 * Finds where a ray or a moving sphere first meets one box, sphere or capsule by solving for the
 * entry point directly. castShape moves the ray into the shape's own frame, grows the shape by the
 * cast radius so that a plain ray can stand in for the sphere, and picks a solver by shape type.
 * The box solver falls back on the capsule one, which falls back on the sphere one.
 */
#include "engine/physics/ShapeCast.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

constexpr btScalar kParallel = 1e-12f;

struct LocalHit {
  btScalar t;
  btVector3 normal;  // outward, of the grown shape
};

/// A ray (unit direction) against a sphere; the origin is known to be outside it.
bool raySphere(const btVector3& o, const btVector3& d, const btVector3& center, btScalar radius, btScalar maxT,
               LocalHit& hit) {
  btVector3 oc = o - center;
  btScalar b = oc.dot(d);
  btScalar c = oc.length2() - radius * radius;
  btScalar disc = b * b - c;
  if (disc < 0) return false;
  // The smaller root is the entry point: a centre 5 ahead with radius 1 gives b = -5, c = 24, disc
  // = 1, t = 4. As the origin is outside, a negative t means the sphere lies behind.
  btScalar t = -b - btSqrt(disc);
  if (t < 0 || t > maxT) return false;
  hit = {t, (oc + d * t) / radius};
  return true;
}

btScalar segmentDistance2(const btVector3& p, const btVector3& a, const btVector3& b) {
  btVector3 ab = b - a;
  btScalar len2 = ab.length2();
  btScalar s = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : 0;
  return (p - (a + ab * s)).length2();
}

/// A ray against a capsule around segment a-b; the origin is known to be outside it.
bool rayCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b, btScalar radius,
                btScalar maxT, LocalHit& hit) {
  btVector3 ba = b - a;
  btVector3 oa = o - a;
  btScalar baba = ba.length2();
  btScalar bard = ba.dot(d);
  btScalar baoa = ba.dot(oa);
  // k2, k1 and k0 form a quadratic for the endless cylinder, scaled by baba so the axis needs no
  // normalising. k2 vanishes for a ray along the axis or a segment of no length; both go straight
  // to the end spheres.
  btScalar k2 = baba - bard * bard;
  if (k2 > kParallel * baba) {
    btScalar k1 = baba * oa.dot(d) - baoa * bard;
    btScalar k0 = baba * oa.length2() - baoa * baoa - radius * radius * baba;
    btScalar disc = k1 * k1 - k2 * k0;
    if (disc < 0) return false;
    btScalar t = (-k1 - btSqrt(disc)) / k2;
    // Position along the axis times baba: 0 is at a, baba at b. Beyond that span only an end
    // sphere can be hit.
    btScalar y = baoa + t * bard;
    if (y > 0 && y < baba) {  // the side
      if (t < 0 || t > maxT) return false;
      btVector3 q = o + d * t;
      hit = {t, (q - (a + ba * (y / baba))) / radius};
      return true;
    }
  }
  LocalHit ha, hb;
  bool hitA = raySphere(o, d, a, radius, maxT, ha);
  bool hitB = raySphere(o, d, b, radius, maxT, hb);
  if (!hitA && !hitB) return false;
  hit = (hitA && (!hitB || ha.t <= hb.t)) ? ha : hb;
  return true;
}

/// A ray against a box of half extents h grown by radius (rounded edges and corners).
bool rayRoundedBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar radius, btScalar maxT,
                   LocalHit& hit) {
  btScalar outside2 = 0;
  for (int i = 0; i < 3; ++i) {
    btScalar e = btFabs(o[i]) - h[i];
    if (e > 0) outside2 += e * e;
  }
  if (outside2 <= radius * radius) return false;  // starts inside or overlapping
  btScalar tmin = 0, tmax = maxT;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    btScalar grown = h[i] + radius;
    if (btFabs(d[i]) < kParallel) {
      // A ray parallel to these two faces never crosses them, so it must already run between them.
      if (btFabs(o[i]) > grown) return false;
      continue;
    }
    btScalar inv = 1 / d[i];
    btScalar t1 = (-grown - o[i]) * inv;
    btScalar t2 = (grown - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      side = d[i] > 0 ? -1 : 1;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis >= 0) {
    btVector3 p = o + d * tmin;
    int j = (axis + 1) % 3, k = (axis + 2) % 3;
    // The grown box's surface is the real one only over a flat face. With h = 1 and radius 0.5, a
    // ray along -x from (3, 1.4, 0) enters at x = 1.5, but 1.4 is past 1, so the edge decides: x =
    // 1.3, t = 1.7.
    if (radius == 0 || (btFabs(p[j]) <= h[j] && btFabs(p[k]) <= h[k])) {
      btVector3 n(0, 0, 0);
      n[axis] = side;
      hit = {tmin, n};
      return true;
    }
  }
  // Near an edge or corner of the grown box: the rounded part is a capsule around each edge.
  bool found = false;
  for (int a = 0; a < 3; ++a) {
    int b = (a + 1) % 3, c = (a + 2) % 3;
    for (int corner = 0; corner < 4; ++corner) {
      btVector3 p0, p1;
      p0[a] = -h[a];
      p1[a] = h[a];
      p0[b] = p1[b] = (corner & 1) ? h[b] : -h[b];
      p0[c] = p1[c] = (corner & 2) ? h[c] : -h[c];
      LocalHit e;
      // The best t so far becomes the limit, so the nearest of the twelve edges wins.
      if (rayCapsule(o, d, p0, p1, radius, found ? hit.t : maxT, e)) {
        hit = e;
        found = true;
      }
    }
  }
  return found;
}

}  // namespace

ShapeCastResult castShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& origin,
                          const btVector3& direction, btScalar maxDistance, btScalar radius, ShapeCastHit& hit) {
  // The pose may only rotate and move: lengths then stay the same, and the local t is also the
  // world distance.
  btVector3 o = pose.invXform(origin);
  btVector3 d = direction * pose.getBasis();  // the transpose: into the shape's frame
  LocalHit local;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      if (!rayRoundedBox(o, d, h, radius, maxDistance, local)) return ShapeCastResult::Miss;
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      btScalar r = static_cast<const btSphereShape&>(shape).getRadius() + radius;
      if (o.length2() <= r * r || !raySphere(o, d, btVector3(0, 0, 0), r, maxDistance, local))
        return ShapeCastResult::Miss;
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      btVector3 a(0, 0, 0), b(0, 0, 0);
      a[capsule.getUpAxis()] = -capsule.getHalfHeight();
      b[capsule.getUpAxis()] = capsule.getHalfHeight();
      btScalar r = capsule.getRadius() + radius;
      if (segmentDistance2(o, a, b) <= r * r || !rayCapsule(o, d, a, b, r, maxDistance, local))
        return ShapeCastResult::Miss;
      break;
    }
    default:
      return ShapeCastResult::Unsupported;
  }
  btVector3 n = pose.getBasis() * local.normal.normalized();
  hit.distance = local.t;
  hit.normal = n;
  // The cast sphere's centre stops one radius short of the surface. With radius 0.5 against a unit
  // sphere 5 away, t = 3.5, the centre stops at 1.5 and the point is at 1.
  hit.point = origin + direction * local.t - n * radius;
  return ShapeCastResult::Hit;
}

}  // namespace engine::physics_detail
