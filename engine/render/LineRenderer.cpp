/*
 * Keeps a list of points and draws it as one camera-facing quad per segment, with width and colour
 * blended from the first point to the last. worldBounds and appendDraws both read points through
 * worldPosition, so culling and drawing agree on the space the points are in. The quads go to the
 * blended batch whatever their alpha.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {

void LineRenderer::setPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::setPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("Render: line on '" + name() + "' has no point " + std::to_string(index) + " (it has " +
                    std::to_string(positionCount()) + ")");
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::getPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("Render: line on '" + name() + "' has no point " + std::to_string(index));
    return {};
  }
  return positions[static_cast<size_t>(index)];
}

Vector3 LineRenderer::worldPosition(size_t index) const {
  // The index is not checked here, unlike in getPosition, so callers must keep it below the point
  // count.
  return useWorldSpace ? positions[index] : transform().transformPoint(positions[index]);
}

void LineRenderer::worldBounds(Vector3& centre, float& radius) const {
  // With no points there is nothing to start the box from, so the line shrinks to its object's
  // position.
  if (positions.empty()) {
    centre = transform().position();
    radius = 0;
    return;
  }
  Vector3 lo = worldPosition(0), hi = lo;
  for (size_t i = 1; i < positions.size(); ++i) {
    Vector3 p = worldPosition(i);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  centre = (lo + hi) * 0.5f;
  // Half the box's diagonal reaches every point, and the wider end width covers the ribbon's
  // edges. Points (0, 0, 0) and (4, 0, 3) with width 0.1 give 2.5 + 0.1 = 2.6.
  radius = (hi - lo).magnitude() * 0.5f + std::max(startWidth, endWidth);
}

void LineRenderer::appendDraws(DrawList& out, const Camera& cam) const {
  const size_t count = positions.size();
  if (count < 2) return;
  Vector3 camPos = cam.transform().position(), camForward = cam.transform().forward();
  // At least 1 after the count test above, so the fractions below never divide by zero.
  float last = static_cast<float>(count - 1);
  Vector3 b = worldPosition(0);
  for (size_t i = 0; i + 1 < count; ++i) {
    Vector3 a = b, dir;
    // The end of one segment is carried over as the start of the next, so each point is
    // transformed once. This must happen before the end-on test can skip the segment.
    b = worldPosition(i + 1);
    dir = b - a;
    Vector3 toCam = cam.orthographic ? -camForward : camPos - (a + b) * 0.5f;
    Vector3 side = Vector3::cross(dir, toCam).normalized();
    if (side.sqrMagnitude() < 0.5f) continue;  // seen end-on: nothing to show
    // Fractions go by point index, not by distance: with three points the middle one is at 0.5
    // even if it lies close to an end.
    float ta = static_cast<float>(i) / last, tb = static_cast<float>(i + 1) / last;
    Vector3 wa = side * (widthAt(ta) * 0.5f), wb = side * (widthAt(tb) * 0.5f);
    auto mix = [&](float t) {
      return Color{mathf::lerp(startColor.r, endColor.r, t), mathf::lerp(startColor.g, endColor.g, t),
                   mathf::lerp(startColor.b, endColor.b, t), mathf::lerp(startColor.a, endColor.a, t)};
    };
    Color ca = mix(ta), cb = mix(tb);
    Vector2 none{-1, 0};
    out.blended.insert(out.blended.end(), {{a - wa, ca, none}, {a + wa, ca, none}, {b + wb, cb, none},
                                           {a - wa, ca, none}, {b + wb, cb, none}, {b - wb, cb, none}});
  }
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(LineRenderer) {
  t.field("positions", &LineRenderer::positions);
  t.field("startWidth", &LineRenderer::startWidth);
  t.field("endWidth", &LineRenderer::endWidth);
  t.field("startColor", &LineRenderer::startColor);
  t.field("endColor", &LineRenderer::endColor);
  t.field("useWorldSpace", &LineRenderer::useWorldSpace);
}
