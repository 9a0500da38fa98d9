#pragma once

#include "engine/anim/AnimatorMoveListener.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Button;
class CapsuleCollider;
class ParticleSystem;
class RigidBody;
class Text;
}  // namespace engine
class PlayerHealht;

/// The hero's body: turns a movement request into turning, jumping, falling, crouching and
/// animator parameters, scales the animation's ground speed, and carries the melee attacks, the
/// speed boost, the rope swing, the tornado and the rope refills.
class ThirdPersonCharacter : public engine::Behaviour, public engine::AnimatorMoveListener {
 public:
  float m_MovingTurnSpeed = 360;
  float m_StationaryTurnSpeed = 180;
  float m_JumpPower = 12;
  float m_GravityMultiplier = 2;
  float m_RunCycleLegOffset = 0.2f;
  float m_MoveSpeedMultiplier = 1;
  float m_AnimSpeedMultiplier = 1;
  float m_GroundCheckDistance = 0.1f;
  engine::Ref<engine::RigidBody> m_Rigidbody;
  engine::Ref<engine::Animator> m_Animator;
  bool m_IsGrounded = false;
  float m_OrigGroundCheckDistance = 0;
  static constexpr float k_Half = 0.5f;
  float m_TurnAmount = 0;
  float m_ForwardAmount = 0;
  engine::Vector3 m_GroundNormal;
  float m_CapsuleHeight = 0;
  engine::Vector3 m_CapsuleCenter;
  engine::Ref<engine::CapsuleCollider> m_Capsule;
  bool m_Crouching = false;
  bool punch = false;
  bool kick = false;
  engine::Ref<engine::GameObject> sword;
  engine::Ref<engine::GameObject> legSword;
  engine::Ref<engine::GameObject> rope;
  float m_Speed = 0;
  engine::Ref<engine::Button> FlyBhuuto;
  engine::Ref<engine::Text> RopeCount;
  engine::Ref<engine::GameObject> Panel;
  engine::Ref<engine::GameObject> NotEnoughCash;
  engine::Ref<engine::ParticleSystem> Tornado;
  engine::Ref<engine::GameObject> Tornado_Object;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::RigidBody> Tornado_rigidbody;
  engine::Ref<engine::GameObject> FlashPartical;
  /// A blow starts with a short turn towards the nearest enemy in front (off: the hero hits
  /// straight ahead, wherever that is).
  bool aimAssist = true;
  float aimAssistRange = 3.5f;
  float aimAssistAngle = 65;
  /// With nobody in the cone, an enemy this near on any side is turned to.
  float aimAssistCloseRange = 2.2f;
  /// Seconds the turn takes.
  float aimAssistTurnTime = 0.08f;
  /// A held punch or kick throws a new blow every cycle of its animation.
  float punchInterval = 0.5f;
  float kickInterval = 0.6f;

  void Start() override;
  void Update() override;
  /// One step of locomotion: move is a world-space direction whose length (0..1, longer is
  /// normalised) is the speed fraction. Called once per physics step.
  void Move(engine::Vector3 move, bool crouch, bool jump);
  /// Takes the animation's ground motion as velocity while grounded.
  void OnAnimatorMove() override;

  /// Punch while held.
  void PunchButtonDown();
  void PunchButtonUp();
  /// Kick from press until 0.5 s after the release.
  void kickButtonDown();
  void kickBUttonUP();
  void delaybtn();
  /// Speed boost on (multiplier 2, effect shown) and off.
  void runfast();
  void normalspeed();

  /// Rope swing: straight up at m_Speed with multiplier 3 for a second; the button rests 4 s.
  void Rope();
  void RopeRest();
  void ropeHide();
  void ropeHide1();
  /// Free refill of the rope count.
  void SwingPlus();
  /// Refill for coins: needs 500 coins and fewer than 10 ropes, else shows the notice for 2 s.
  void CoinsPurchase();
  void disableNotEnoughCash();
  void panelSshow();
  void panelHide();
  /// Tornado: raised at target, spins 3 s, then races forward for 6 s.
  void TornadoON();
  void moveForwards();
  void TornadoOff();

 private:
  void checkGroundStatus();
  void slideOff(engine::Vector3 enemyAt);
  void applyExtraTurnRotation();
  void handleGroundedMovement(bool crouch, bool jump);
  void handleAirborneMovement();
  void scaleCapsuleForCrouching(bool crouch);
  void preventStandingInLowHeadroom();
  bool headroomBlocked() const;
  void updateAnimator(engine::Vector3 move);
  void showRopeCount();
  /// A new blow of the held attack: the hit volume touches afresh, and the aim turn starts.
  void startBlow(const engine::Ref<engine::GameObject>& volume);
  void aimAtNearestEnemy();
  void turnTowardsAim();

  engine::Ref<PlayerHealht> m_Health;  // the hero's own, when it has one
  float punchClock_ = 0;
  float kickClock_ = 0;
  float aimTurnLeft_ = 0;
  engine::Quaternion aimRotation_;
};
