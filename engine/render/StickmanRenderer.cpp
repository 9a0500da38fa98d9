#include "engine/render/StickmanRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

StickFigure StickFigure::restPose() {
  StickFigure f;
  const Vector3 pelvis{0, 0.95f, 0}, chest{0, 1.3f, 0}, neck{0, 1.5f, 0};
  f.add(pelvis, chest);
  f.add(chest, neck);
  for (float side : {-1.0f, 1.0f}) {
    Vector3 shoulder{0.18f * side, 1.45f, 0}, elbow{0.26f * side, 1.18f, 0.02f}, hand{0.3f * side, 0.92f, 0.06f};
    Vector3 hip{0.1f * side, 0.92f, 0}, knee{0.12f * side, 0.48f, 0.03f}, foot{0.13f * side, 0.04f, 0};
    f.add(neck, shoulder);
    f.add(shoulder, elbow);
    f.add(elbow, hand);
    f.add(pelvis, hip);
    f.add(hip, knee);
    f.add(knee, foot);
  }
  f.head = {0, 1.66f, 0};
  return f;
}

StickFigure StickmanRenderer::figure() const { return StickFigure::restPose(); }

void StickmanRenderer::worldBounds(Vector3& centre, float& radius) const {
  Vector3 s = transform().lossyScale();
  float size = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  centre = transform().transformPoint({0, 0.9f, 0});
  radius = 1.2f * size;
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(StickmanRenderer) {
  t.field("color", &StickmanRenderer::color);
  t.field("thickness", &StickmanRenderer::thickness);
  t.field("headRadius", &StickmanRenderer::headRadius);
}
