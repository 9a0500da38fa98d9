/*
 * Gathers coloured world-space segments from the joined sources and turns them into camera-facing
 * ribbons. collect empties the list and calls each source, which calls back into line and
 * wireSphere; appendDraws then only reads the result, so one collect can serve several cameras.
 * Sources are held as bare pointers, so each must stay alive until it leaves.
 */
#include "engine/render/DebugDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

DebugDraw::DebugDraw(World&) {}

void DebugDraw::setEnabled(bool on) {
  enabled_ = on;
  if (on)
    lines_.reserve(256);  // grows to the scene's size once, then stays
  else
    lines_.clear();
}

void DebugDraw::join(const DebugDrawSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void DebugDraw::leave(const DebugDrawSource& source) {
  auto it = std::find(sources_.begin(), sources_.end(), &source);
  if (it == sources_.end()) return;
  *it = sources_.back();
  sources_.pop_back();
}

void DebugDraw::collect() {
  lines_.clear();
  if (!enabled_) return;
  // A source must not join or leave from inside drawDebug: that would change the vector this loop
  // is walking.
  for (const DebugDrawSource* source : sources_) source->drawDebug(*this);
}

void DebugDraw::line(Vector3 from, Vector3 to, Color color) {
  if (enabled_) lines_.push_back({from, to, color});
}

void DebugDraw::wireSphere(Vector3 centre, float radius, Color color) {
  if (!enabled_) return;
  constexpr float kStep = 2.0f * 3.14159265358979f / static_cast<float>(kCircleSegments);
  // The three circles lie in the xz (ground), xy and yz planes.
  auto point = [&](int plane, int i) {
    // The modulo sends index 24 back to angle 0, so the last segment ends exactly where the first
    // began.
    float a = kStep * static_cast<float>(i % kCircleSegments);
    float c = std::cos(a) * radius, s = std::sin(a) * radius;
    if (plane == 0) return centre + Vector3{c, 0, s};
    if (plane == 1) return centre + Vector3{c, s, 0};
    return centre + Vector3{0, c, s};
  };
  for (int plane = 0; plane < 3; ++plane)
    for (int i = 0; i < kCircleSegments; ++i) lines_.push_back({point(plane, i), point(plane, i + 1), color});
}

void DebugDraw::appendDraws(std::vector<EffectVertex>& out, const Camera& camera) const {
  const Vector3 camPos = camera.transform().position(), camForward = camera.transform().forward();
  const Vector2 flat{-1, 0};
  for (const DebugLine& l : lines_) {
    Vector3 toCam = camera.orthographic ? -camForward : camPos - (l.from + l.to) * 0.5f;
    Vector3 side = Vector3::cross(l.to - l.from, toCam).normalized();
    // A normalized side has squared length 1; a value under a half means the cross product gave no
    // direction, which also drops segments of zero length.
    if (side.sqrMagnitude() < 0.5f) continue;  // seen end-on
    Vector3 w = side * (kLineWidth * 0.5f);
    out.insert(out.end(), {{l.from - w, l.color, flat},
                           {l.from + w, l.color, flat},
                           {l.to + w, l.color, flat},
                           {l.from - w, l.color, flat},
                           {l.to + w, l.color, flat},
                           {l.to - w, l.color, flat}});
  }
}

}  // namespace engine
