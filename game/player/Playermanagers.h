#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Remembers which of the hero objects is the selected character.
class Playermanagers : public engine::Behaviour {
 public:
  /// The hero objects, one per character, in character order.
  std::vector<engine::Ref<engine::GameObject>> players;
  /// The selected hero; empty when the selected index is outside `players`.
  engine::Ref<engine::GameObject> Player;
  /// The most recently created instance.
  static inline Playermanagers* instance = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
