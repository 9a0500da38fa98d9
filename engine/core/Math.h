#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Exact comparison of each field, as in the other types here: values that differ only by
  // rounding are unequal, and a NaN never equals itself.
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vector3&) const = default;

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  /// Unit vector in the same direction; zero for a (near) zero vector.
  Vector3 normalized() const {
    float m = magnitude();
    // The threshold keeps the division away from zero, so callers can test the result for zero to
    // detect a missing direction, as lookRotation does.
    return m > 1e-5f ? *this / m : zero();
  }

  static float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order sets the sign: right x up is forward, up x right is back. Parallel vectors give zero.
  static Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 lerp(Vector3 a, Vector3 b, float t) {
    // t outside 0 to 1 stops at an end rather than extrapolating.
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
  static Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  /// The part of v that lies in the plane with the given normal.
  static Vector3 projectOnPlane(Vector3 v, Vector3 normal);
  /// Moves current towards target by at most maxDelta.
  static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta);
  /// Unsigned angle in degrees between two directions.
  static float angle(Vector3 a, Vector3 b);
};

inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vector4&) const = default;
};

struct Color {
  // A default colour is opaque white, unlike the vectors, which start at zero.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Quaternion {
  // Starts as the identity rotation; all four zeros would not be a rotation.
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  /// Rotation by Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
  static Quaternion euler(float xDeg, float yDeg, float zDeg);
  static Quaternion euler(Vector3 deg) { return euler(deg.x, deg.y, deg.z); }
  static Quaternion angleAxis(float deg, Vector3 axis);
  /// Rotation whose forward is forward and whose up is as close to up as possible.
  static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion slerp(Quaternion a, Quaternion b, float t);
  static Quaternion fromToRotation(Vector3 from, Vector3 to);
  // For unit quaternions this is the cosine of half the angle between them, negative when they sit
  // on opposite signs of nearly the same rotation.
  static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// Angle in degrees between two rotations.
  static float angle(Quaternion a, Quaternion b);

  // Inline: transforms, physics and the game turn points through these many times a frame.
  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * w + Vector3::cross(u, t);
  }
  Quaternion inverse() const { return {-x, -y, -z, w}; }
  Quaternion normalized() const;
  /// Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  bool operator==(const Quaternion&) const = default;
};

/// Column-major 4x4 matrix, as OpenGL takes it.
struct Matrix4 {
  // Identity by default, which orthographic and the singular case of inverse rely on.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Matrix4 identity() { return {}; }
  static Matrix4 trs(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  static Matrix4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
  Matrix4 operator*(const Matrix4& o) const;
  Vector4 operator*(Vector4 v) const;
  Vector3 multiplyPoint(Vector3 p) const;
  Matrix4 inverse() const;
  // Columns lie one after another, so the translation's x at (0, 3) is m[12]. Indices are not
  // checked.
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // The left and top-of-range edges differ: x is inside, x + width is not, so rectangles side by
  // side never both claim a point on their shared edge. With x = 0 and width = 10, 0 is in and 10
  // is out; a zero size contains nothing.
  bool contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

namespace mathf {
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float moveTowards(float current, float target, float maxDelta) {
  // Lands exactly on target instead of stepping over it: from 9 to 10 with maxDelta 3 gives 10,
  // from 0 to 10 gives 3.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
/// Rounds half to even, as the game's percentages expect.
inline int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
/// Smooth damping towards target (critically damped spring), updating velocity.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
}  // namespace mathf

}  // namespace engine
