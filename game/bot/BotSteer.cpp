#include "game/bot/BotSteer.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;
using engine::Vector3;

namespace botsteer {

namespace {
Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }

Vector3 closestPoint(const BotHazard& h, Vector3 p) {
  return {std::clamp(p.x, h.minX, h.maxX), 0, std::clamp(p.z, h.minZ, h.maxZ)};
}

// True when the ground segment a-b passes within margin of the hazard (sampled every 0.25 m:
// hazards are metres wide, the segment a few metres long).
bool segmentMeets(const BotHazard& h, Vector3 a, Vector3 b, float margin) {
  const float length = flatDistance(a, b);
  const int steps = std::max(1, static_cast<int>(length / 0.25f));
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    if (inside(h, a + (b - a) * t, margin)) return true;
  }
  return false;
}
}  // namespace

Vector2 stickFor(Vector3 dir, float strength, Vector3 cameraForward, Vector3 cameraRight) {
  const Vector3 d = flat(dir).normalized();
  const Vector3 f = flat(cameraForward).normalized();
  const Vector3 r = flat(cameraRight).normalized();
  if (d.sqrMagnitude() == 0 || f.sqrMagnitude() == 0 || r.sqrMagnitude() == 0) return {};
  // Forward and right are perpendicular on the ground, so the direction splits into the two.
  Vector2 s{Vector3::dot(d, r), Vector3::dot(d, f)};
  const float m = s.magnitude();
  return m > 0 ? s * (std::clamp(strength, 0.0f, 1.0f) / m) : Vector2{};
}

float flatDistance(Vector3 a, Vector3 b) { return flat(a - b).magnitude(); }

Vector3 flatDirection(Vector3 from, Vector3 to) { return flat(to - from).normalized(); }

size_t nextCorner(std::span<const Vector3> corners, size_t from, Vector3 at, float reached) {
  if (corners.empty()) return 0;
  size_t i = std::min(from, corners.size() - 1);
  while (i + 1 < corners.size() && flatDistance(corners[i], at) <= reached) ++i;
  return i;
}

bool inside(const BotHazard& h, Vector3 p, float margin) {
  return p.x >= h.minX - margin && p.x <= h.maxX + margin && p.z >= h.minZ - margin && p.z <= h.maxZ + margin;
}

Vector3 avoidHazards(Vector3 at, Vector3 dir, std::span<const BotHazard> hazards, float margin, float lookAhead) {
  const Vector3 d = flat(dir).normalized();
  if (d.sqrMagnitude() == 0) return dir;
  for (const BotHazard& h : hazards) {
    const Vector3 c = closestPoint(h, at);
    Vector3 away = flat(at - c);
    if (inside(h, at, margin)) {
      // Within the margin already: straight out (from the middle when standing on the hazard).
      if (away.sqrMagnitude() < 1e-6f) away = flat(at - Vector3{(h.minX + h.maxX) / 2, 0, (h.minZ + h.maxZ) / 2});
      if (Vector3::dot(away, d) >= 0) continue;  // already leaving it
      return away.normalized();
    }
    if (!segmentMeets(h, at, at + d * lookAhead, margin)) continue;
    const Vector3 n = away.normalized();
    const Vector3 t{-n.z, 0, n.x};
    return Vector3::dot(t, d) >= 0 ? t : t * -1.0f;
  }
  return d;
}

}  // namespace botsteer
