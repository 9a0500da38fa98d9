#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RaycastHitting;
class ThirdPersonCharacter;

/// The hero's actions on keys, for a keyboard or a script: J punch and K kick (held), Left
/// Shift boost (held), R rope, T tornado, G flight. A key does what its on-screen button does,
/// so the rope key rests with the rope button.
class HeroKeyboard : public engine::Behaviour {
 public:
  engine::Ref<RaycastHitting> flight;

  void Start() override;
  void Update() override;
  /// Starts a flight from the hero's aiming object (the on-screen flight button calls this).
  void Fly();

 private:
  engine::Ref<ThirdPersonCharacter> character_;
};
