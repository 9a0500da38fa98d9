#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class ThirdPersonCharacter;

/// Reads the stick, jump and crouch, turns the stick into a movement relative to the main
/// camera and hands it to the character once per physics step.
class ThirdPersonUserControl : public engine::Behaviour {
 public:
  void Start() override;
  /// Latches a jump press until the next physics step takes it.
  void Update() override;
  void FixedUpdate() override;

  ThirdPersonCharacter* character() const { return m_Character.get(); }
  engine::Vector3 move() const { return m_Move; }
  bool jumpPending() const { return m_Jump; }

 private:
  engine::Ref<ThirdPersonCharacter> m_Character;
  engine::Ref<engine::GameObject> m_Cam;
  engine::Vector3 m_CamForward;
  engine::Vector3 m_Move;
  bool m_Jump = false;
};
