#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

/// Added by a scene to a hero made from the prefab: hands the hero's character the scene's own
/// controls (the rope button, the rope label, the rope panel and its notice), and carries the
/// scene's looks so the chosen one shows on whichever hero plays.
class HeroHud : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> FlyBhuuto;
  engine::Ref<engine::Text> RopeCount;
  engine::Ref<engine::GameObject> Panel;
  engine::Ref<engine::GameObject> NotEnoughCash;
  /// The selectable looks; while this hero is switched on they are its children.
  std::vector<engine::Ref<engine::GameObject>> looks;

  void Awake() override;
  void OnEnable() override;
};
