#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// The sun: a directional light shining along its object's forward direction. The first
/// enabled one in the scene lights everything; without one a default afternoon sun does.
class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 0.85f;

  void OnEnable() override;
  void OnDisable() override;
};

/// Scene-wide look: ambient light, sky gradient and distance fog (fog takes the horizon colour).
/// Each world has its own (RenderScene::settings), so a new world starts with these values.
struct RenderSettings {
  Color ambientLight{0.55f, 0.57f, 0.63f, 1};
  Color skyZenith{0.24f, 0.47f, 0.85f, 1};
  Color skyHorizon{0.72f, 0.83f, 0.95f, 1};
  Color groundColor{0.36f, 0.38f, 0.36f, 1};
  bool fog = true;
  float fogStart = 60;
  float fogEnd = 320;
};

}  // namespace engine
