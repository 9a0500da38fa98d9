#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

/// Remembers which of the hero objects is the selected character.
class Playermanagers : public engine::Behaviour {
 public:
  /// The hero objects, one per character, in character order.
  std::vector<engine::Ref<engine::GameObject>> players;
  /// The selected hero; empty when the selected index is outside `players`.
  engine::Ref<engine::GameObject> Player;
  /// What the managers keep for one launch, owned by the runtime: a new Runtime has none yet.
  struct Launch {
    /// The most recently created instance.
    Playermanagers* instance = nullptr;
  };
  static Launch& launch() { return engine::Runtime::current().service<Launch>(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
