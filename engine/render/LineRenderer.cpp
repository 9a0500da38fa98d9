#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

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
  return useWorldSpace ? positions[index] : transform().transformPoint(positions[index]);
}

void LineRenderer::worldBounds(Vector3& centre, float& radius) const {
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
  radius = (hi - lo).magnitude() * 0.5f + std::max(startWidth, endWidth);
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
