#include "engine/render/StickmanRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

const std::array<std::pair<StickFigure::Joint, StickFigure::Joint>, 14>& StickFigure::bones() {
  static const std::array<std::pair<Joint, Joint>, 14> list = {{
      {Pelvis, Chest}, {Chest, Neck}, {Neck, ShoulderL}, {ShoulderL, ElbowL}, {ElbowL, HandL},
      {Neck, ShoulderR}, {ShoulderR, ElbowR}, {ElbowR, HandR}, {Pelvis, HipL}, {HipL, KneeL},
      {KneeL, FootL}, {Pelvis, HipR}, {HipR, KneeR}, {KneeR, FootR},
  }};
  return list;
}

StickFigure StickFigure::restPose() {
  StickFigure f;
  f.joints[Pelvis] = {0, 0.95f, 0};
  f.joints[Chest] = {0, 1.3f, 0};
  f.joints[Neck] = {0, 1.5f, 0};
  f.joints[Head] = {0, 1.66f, 0};
  f.joints[ShoulderL] = {-0.18f, 1.45f, 0};
  f.joints[ElbowL] = {-0.26f, 1.18f, 0.02f};
  f.joints[HandL] = {-0.3f, 0.92f, 0.06f};
  f.joints[ShoulderR] = {0.18f, 1.45f, 0};
  f.joints[ElbowR] = {0.26f, 1.18f, 0.02f};
  f.joints[HandR] = {0.3f, 0.92f, 0.06f};
  f.joints[HipL] = {-0.1f, 0.92f, 0};
  f.joints[KneeL] = {-0.12f, 0.48f, 0.03f};
  f.joints[FootL] = {-0.13f, 0.04f, 0};
  f.joints[HipR] = {0.1f, 0.92f, 0};
  f.joints[KneeR] = {0.12f, 0.48f, 0.03f};
  f.joints[FootR] = {0.13f, 0.04f, 0};
  return f;
}

StickFigure StickmanRenderer::figure() const { return StickFigure::restPose(); }

void StickmanRenderer::worldBounds(Vector3& centre, float& radius) const {
  Vector3 s = transform().lossyScale();
  float size = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  centre = transform().transformPoint({0, 0.9f, 0});
  radius = 1.0f * size;
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(StickmanRenderer) {
  t.field("color", &StickmanRenderer::color);
  t.field("thickness", &StickmanRenderer::thickness);
  t.field("headRadius", &StickmanRenderer::headRadius);
}
