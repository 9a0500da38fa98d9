#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/DebugDraw.h"
#include "game/enemies/DebugSphere.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine
class DetectCollision;

/// The melee enemy: runs at the hero who comes within lookRadius, faces and punches the hero
/// once in reach, and hurts the hero at most once a second. It leaves a hero in a car alone.
/// Each frame acts on the distance measured at the end of the frame before.
class EnemyController : public engine::Behaviour, public engine::DebugDrawSource {
 public:
  float lookRadius = 10;
  /// The hero (tagged "Player"), whose transform is read.
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Animator> anim;
  bool hit = false;
  float distance = 0;
  engine::Ref<DetectCollision> m_DetectCollision;
  // The flag raised when the hero has just got into a car, one for all melee enemies, is the
  // session's carButton (Session.h).

  /// Finds the hero, the agent and the animator; with no hero the enemy stands idle.
  void Start() override;
  void Update() override;
  /// A "sword" contact marks the enemy as hit until the next frame recomputes it.
  void OnTriggerEnter(engine::Collider& other) override;

  /// Turns part of the way (frame time x 5) towards the hero, about the vertical only.
  void FaceTarget();
  /// One point of damage to the hero now; the next may follow 1 s of game time later.
  engine::Routine WaitToDamagePlayer();

  /// A contact with `other`, as the trigger reports it.
  void onContact(engine::GameObject& other);
  /// The red wire sphere of radius lookRadius a debug overlay draws around the enemy.
  DebugSphere debugSphere() const;
  /// Draws debugSphere in the overlay.
  void drawDebug(engine::DebugDraw& draw) const override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void leaveHeroInCar();
  void pursue();
  void setPunch(bool on);

  bool damgeOnce = true;
};
