/*
 * Implements the vector, quaternion and matrix routines too long to sit inline, plus a damped
 * follow step. Public angles are in degrees and become radians just for the trigonometry. The
 * rotation builders lean on each other: euler multiplies three angleAxis results, and lookRotation
 * falls back on fromToRotation, which itself uses angleAxis for opposite directions. Tiny lengths
 * and determinants are tested before dividing, with a plain fallback result. Nothing is kept
 * between calls; smoothDamp's velocity lives with the caller, who passes it back each step.
 */
#include "engine/core/Math.h"

namespace engine {

Vector3 Vector3::projectOnPlane(Vector3 v, Vector3 normal) {
  float sq = normal.sqrMagnitude();
  if (sq < 1e-12f) return v;
  // Dividing by the squared length lets the normal have any length: (1, 2, 3) with normal (0, 2,
  // 0) has dot 4 and square 4, which leaves (1, 0, 3).
  return v - normal * (dot(v, normal) / sq);
}

Vector3 Vector3::moveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float dist = d.magnitude();
  // The second test prevents a division by zero when maxDelta is negative; a negative maxDelta
  // otherwise moves away from the target.
  if (dist <= maxDelta || dist < 1e-6f) return target;
  return current + d / dist * maxDelta;
}

float Vector3::angle(Vector3 a, Vector3 b) {
  float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  if (denom < 1e-12f) return 0;
  // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN, hence
  // the clamp.
  return std::acos(std::clamp(dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
  // Applied z first, then x, then y: q = qy * qx * qz.
  Quaternion qx = angleAxis(xDeg, Vector3::right());
  Quaternion qy = angleAxis(yDeg, Vector3::up());
  Quaternion qz = angleAxis(zDeg, Vector3::forward());
  return qy * qx * qz;
}

// A quaternion stores half the turn: 90 degrees about y gives (0, 0.707, 0, 0.707). The axis may
// have any length that normalized() does not treat as zero.
Quaternion Quaternion::angleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.normalized();
  float half = deg * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of q = qy * qx * qz.
  Quaternion q = normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float ex, ey, ez;
  // Close to 90 degrees of x, the y and z turns share one axis and can't be told apart. From about
  // 89.2 degrees on, x snaps to 90, z is set to 0 and y takes the whole remaining turn.
  if (std::fabs(sinX) >= 0.9999f) {
    ex = std::copysign(kPi / 2, sinX);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  // fmod keeps the sign, so -90 becomes 270. The last step stops tiny negative noise such as
  // -0.0001 from showing as nearly 360.
  auto wrap = [](float r) {
    float d = std::fmod(r * kRad2Deg, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;
    return d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() < 1e-12f) return identity();
  Vector3 r = Vector3::cross(up, f).normalized();
  // An up parallel to forward, or zero, leaves no sideways axis, so the shortest turn is used and
  // up has no say.
  if (r.sqrMagnitude() < 1e-12f) return fromToRotation(Vector3::forward(), f);
  Vector3 u = Vector3::cross(f, r);
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch solves first for a component that is large enough, because the other three are
  // divided by s, four times that component. A half turn about y has trace -1 and m11 = 1, so s =
  // 4 and y = 1, where the first branch would divide by zero.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::dot(a, b);
  if (d > 0.999999f) return identity();
  // Opposite directions have a zero cross product, so any perpendicular axis serves for the half
  // turn; up replaces right when a lies along x.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
    return angleAxis(180, axis);
  }
  Vector3 c = Vector3::cross(a, b);
  // The cross product has length sin and w is 1 + cos of the full angle; normalizing this yields
  // the half-angle quaternion without trigonometry.
  return Quaternion{c.x, c.y, c.z, 1 + d}.normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float d = dot(a, b);
  // q and -q are the same rotation; flipping b makes the blend take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Rotations within about 3.6 degrees would divide by a sine near zero below, so they are blended
  // linearly and brought back to unit length.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::angle(Quaternion a, Quaternion b) {
  // The absolute value makes q and -q count as equal. Differences under about 0.16 degrees are
  // reported as 0.
  float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
  return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Matrix4 Matrix4::trs(Vector3 t, Quaternion r, Vector3 s) {
  Matrix4 out;
  // Each column is a scaled axis after rotation, so the matrix scales first, then rotates, then
  // translates.
  Vector3 cx = r * Vector3{s.x, 0, 0}, cy = r * Vector3{0, s.y, 0}, cz = r * Vector3{0, 0, s.z};
  float vals[16] = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
  std::copy(vals, vals + 16, out.m);
  return out;
}

// The view looks down -z: a depth of -nearZ ends at -1 and -farZ at 1 after the divide by w, which
// row 3 sets to -z.
Matrix4 Matrix4::perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
  Matrix4 out;
  float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  // A new Matrix4 is the identity, and its leftover 1 at (3, 3) would spoil w.
  std::fill(out.m, out.m + 16, 0.0f);
  out.at(0, 0) = f / aspect;
  out.at(1, 1) = f;
  out.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
  out.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
  out.at(3, 2) = -1;
  return out;
}

// Starts from the identity, so w stays 1 and depth remains linear. With l = 0 and r = 800, x = 400
// maps to 0.
Matrix4 Matrix4::orthographic(float l, float r, float b, float t, float n, float f) {
  Matrix4 out;
  out.at(0, 0) = 2 / (r - l);
  out.at(1, 1) = 2 / (t - b);
  out.at(2, 2) = -2 / (f - n);
  out.at(0, 3) = -(r + l) / (r - l);
  out.at(1, 3) = -(t + b) / (t - b);
  out.at(2, 3) = -(f + n) / (f - n);
  return out;
}

// With column vectors, the right-hand matrix o acts first.
Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(r, k) * o.at(k, c);
      out.at(r, c) = sum;
    }
  return out;
}

Vector4 Matrix4::operator*(Vector4 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
          at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vector3 Matrix4::multiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
  // A w near zero is taken as 1, which avoids a division by zero but leaves the point undivided.
  float w = std::fabs(r.w) > 1e-12f ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

Matrix4 Matrix4::inverse() const {
  // Cofactor expansion; fine for the handful of matrices a frame inverts.
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  // Reuses the four cofactors that belong to the first column instead of expanding again.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4 out;
  // A singular matrix, such as one with a zero scale, returns the identity. So does a uniform
  // scale of 1e-7, whose determinant is about 1e-21.
  if (std::fabs(det) < 1e-20f) return out;
  for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
  return out;
}

namespace mathf {
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: x = 1 gives about 0.3683 against 0.3679.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float maxChange = maxSpeed * smoothTime;
  // Limits speed by shortening the distance the spring sees: maxSpeed 10 with smoothTime 0.5 lets
  // it pull from at most 5 units away.
  change = std::clamp(change, -maxChange, maxChange);
  float adjustedTarget = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = adjustedTarget + (change + temp) * e;
  // Catches overshoot: going from 0 to 10, a result of 10.2 snaps to 10. The velocity then comes
  // out as 0, and the floor on deltaTime keeps a zero step from making 0 / 0.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = (out - target) / std::max(deltaTime, 1e-6f);
  }
  return out;
}
}  // namespace mathf

}  // namespace engine
