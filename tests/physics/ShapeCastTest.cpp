// The closed-form casts against an independent oracle: sphere tracing of each shape's signed
// distance (exact for these shapes, only slow). Bullet's own casts stop a few millimetres early,
// so they cannot serve as the reference.
#include <algorithm>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "engine/physics/ShapeCast.h"

using namespace engine::physics_detail;

namespace {

using Sdf = std::function<btScalar(const btVector3&, btScalar grow)>;

// Signed distance to a box with half extents h. Outside, the positive parts of q give the length
// to the nearest face, edge or corner; inside, the largest negative part counts. For h = (1, 0.5,
// 2) the point (2, 0, 0) gives 1 and the centre gives -0.5. Subtracting grow rounds the box
// outwards, so a swept sphere can be traced as a ray.
btScalar boxSdf(const btVector3& p, const btVector3& h, btScalar grow) {
  btVector3 q(btFabs(p.x()) - h.x(), btFabs(p.y()) - h.y(), btFabs(p.z()) - h.z());
  btVector3 outside(std::max(q.x(), btScalar(0)), std::max(q.y(), btScalar(0)), std::max(q.z(), btScalar(0)));
  return outside.length() + std::min(std::max({q.x(), q.y(), q.z()}), btScalar(0)) - grow;
}

btScalar segmentSdf(const btVector3& p, const btVector3& a, const btVector3& b, btScalar radius) {
  btVector3 ab = b - a;
  // Clamping to 0..1 keeps the nearest point between the ends, which makes the round caps. The
  // ends must differ, or the division is by zero.
  btScalar s = std::clamp((p - a).dot(ab) / ab.length2(), btScalar(0), btScalar(1));
  return (p - (a + ab * s)).length() - radius;
}

// Pairs a Bullet shape with a distance function that repeats its dimensions by hand; change one
// and the other has to follow.
struct ShapeCase {
  const char* name;
  std::unique_ptr<btCollisionShape> shape;
  Sdf sdf;  // in the shape's frame
};

std::vector<ShapeCase> shapes() {
  std::vector<ShapeCase> out;
  btVector3 h(1.0f, 0.5f, 2.0f);
  // The lambda copies h because it outlives this function.
  out.push_back({"box", std::make_unique<btBoxShape>(h), [h](const btVector3& p, btScalar g) { return boxSdf(p, h, g); }});
  out.push_back({"sphere", std::make_unique<btSphereShape>(0.8f),
                 [](const btVector3& p, btScalar g) { return p.length() - 0.8f - g; }});
  // Bullet's capsule height runs between the centres of the caps, so 1.0 becomes a segment from
  // -0.5 to 0.5, with the radius added around it.
  out.push_back({"capsule y", std::make_unique<btCapsuleShape>(0.4f, 1.0f), [](const btVector3& p, btScalar g) {
                   return segmentSdf(p, {0, -0.5f, 0}, {0, 0.5f, 0}, 0.4f + g);
                 }});
  out.push_back({"capsule x", std::make_unique<btCapsuleShapeX>(0.3f, 2.0f), [](const btVector3& p, btScalar g) {
                   return segmentSdf(p, {-1, 0, 0}, {1, 0, 0}, 0.3f + g);
                 }});
  out.push_back({"capsule z", std::make_unique<btCapsuleShapeZ>(0.5f, 0.5f), [](const btVector3& p, btScalar g) {
                   return segmentSdf(p, {0, 0, -0.25f}, {0, 0, 0.25f}, 0.5f + g);
                 }});
  return out;
}

/// Distance along the cast to the first contact, or -1 (also when it starts inside).
btScalar traceDistance(const Sdf& sdf, const btVector3& o, const btVector3& d, btScalar maxT, btScalar grow) {
  if (sdf(o, grow) <= 0) return -1;
  btScalar t = 0;
  for (int i = 0; i < 10000 && t <= maxT; ++i) {
    btScalar s = sdf(o + d * t, grow);
    if (s < 1e-6f) return t;
    // No surface is closer than s, so a step of that length cannot jump over one. Steps shrink
    // near the surface until the limit of 1e-6 counts as contact.
    t += s;
  }
  return -1;
}

TEST(ShapeCastTest, ClosedFormCastsMatchSphereTracing) {
  // A fixed seed repeats the same casts on each run, so a reported case number can be looked up
  // again.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(-1, 1);
  auto randomDir = [&] {
    btVector3 v(unit(rng), unit(rng), unit(rng));
    // A vector close to zero has no usable direction to normalize, so a fixed axis stands in for
    // it.
    return v.length2() < 1e-4f ? btVector3(1, 0, 0) : v.normalized();
  };
  for (auto& c : shapes()) {
    int hits = 0, misses = 0;
    for (int i = 0; i < 400; ++i) {
      btTransform pose(btQuaternion(randomDir(), unit(rng) * SIMD_PI), btVector3(unit(rng), unit(rng), unit(rng)));
      // Starting 4 m from the centre is outside each shape: the farthest box corner is about 2.3 m
      // out, plus 0.25 for the sphere.
      btVector3 from = pose.getOrigin() + randomDir() * 4;
      // Aiming at a random point in a cube around the centre, not at the centre itself, lets some
      // casts miss.
      btVector3 aim = pose.getOrigin() + btVector3(unit(rng), unit(rng), unit(rng));
      btVector3 dir = (aim - from).normalized();
      // Even cases cast a ray, odd ones a sphere.
      btScalar radius = (i % 2) ? 0.25f : 0;
      // The oracle works in the shape's frame. Multiplying the direction from the left applies the
      // inverse rotation, and as the pose has no scale, distances are the same in both frames.
      btScalar expected = traceDistance(c.sdf, pose.invXform(from), dir * pose.getBasis(), 10, radius);
      ShapeCastHit hit;
      ShapeCastResult r = castShape(*c.shape, pose, from, dir, 10, radius, hit);
      ASSERT_NE(r, ShapeCastResult::Unsupported) << c.name;
      ASSERT_EQ(r == ShapeCastResult::Hit, expected >= 0) << c.name << " case " << i;
      if (expected < 0) {
        ++misses;
        continue;
      }
      ++hits;
      EXPECT_NEAR(hit.distance, expected, 1e-3f) << c.name << " case " << i;
      // The point lies on the shape's surface, one radius from where the cast stopped, along the normal.
      btVector3 centre = from + dir * hit.distance;
      EXPECT_NEAR(c.sdf(pose.invXform(hit.point), 0), 0, 1e-3f) << c.name << " case " << i;
      EXPECT_LT((centre - (hit.point + hit.normal * radius)).length(), 1e-3f) << c.name << " case " << i;
      EXPECT_NEAR(hit.normal.length(), 1, 1e-4f) << c.name;
      // The normal must face against the cast, which a contact on the far side would not do.
      EXPECT_LT(hit.normal.dot(dir), 0) << c.name << " case " << i;
    }
    // Guards against a run in which nearly all casts hit or nearly all miss and the comparison
    // proves little.
    EXPECT_GT(hits, 100) << c.name;
    EXPECT_GT(misses, 20) << c.name;
  }
}

TEST(ShapeCastTest, CastsStartingInsideMiss) {
  btBoxShape box(btVector3(1, 1, 1));
  btSphereShape sphere(1);
  // Its top is at 0.5 + 0.5 = 1, the same as the box and the sphere. One set of starting points
  // therefore suits the three: y = 0.2 is inside, and a sphere of 0.3 at y = 1.2 overlaps the top
  // by 0.1.
  btCapsuleShape capsule(0.5f, 1);
  const btCollisionShape* all[] = {&box, &sphere, &capsule};
  ShapeCastHit hit;
  for (const btCollisionShape* s : all) {
    EXPECT_EQ(castShape(*s, btTransform::getIdentity(), btVector3(0, 0.2f, 0), btVector3(0, 1, 0), 10, 0, hit),
              ShapeCastResult::Miss);
    // A sphere that pokes into the shape at its start misses it too.
    EXPECT_EQ(castShape(*s, btTransform::getIdentity(), btVector3(0, 1.2f, 0), btVector3(0, 1, 0), 10, 0.3f, hit),
              ShapeCastResult::Miss);
    // From outside, the same shapes are hit.
    EXPECT_EQ(castShape(*s, btTransform::getIdentity(), btVector3(0, 5, 0), btVector3(0, -1, 0), 10, 0.3f, hit),
              ShapeCastResult::Hit);
  }
  // A shape without a closed form is reported as Unsupported, not as a miss, so the caller can
  // tell the two apart.
  btEmptyShape empty;
  EXPECT_EQ(castShape(empty, btTransform::getIdentity(), btVector3(0, 5, 0), btVector3(0, -1, 0), 10, 0, hit),
            ShapeCastResult::Unsupported);
}

}  // namespace
