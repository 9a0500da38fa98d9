#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/enemies/EnemyState.h"
#include "game/enemies/PatrolDice.h"

namespace engine {
class NavMeshAgent;
}
class stickmananimation;

/// The stickman enemy: patrols the navigation mesh, chases the hero who comes near and, once
/// close, stands and strikes at a fixed interval. It deals no damage itself; the strike is the
/// "Attack" animation.
class StickmanController : public engine::Behaviour {
 public:
  engine::Ref<stickmananimation> enemy_Anim;
  engine::Ref<engine::NavMeshAgent> navAgent;
  EnemyState enemy_State = PATROL;
  float walk_Speed = 0.5f;
  float run_Speed = 4;
  float chase_Distance = 7;
  float attack_Distance = 1.8f;
  float chase_After_Attack_Distance = 2;
  float patrol_Radius_Min = 20;
  float patrol_Radius_Max = 60;
  float patrol_For_This_Time = 15;
  float wait_Before_Attack = 2;
  /// Not read by the controller; the scene's strike point.
  engine::Ref<engine::GameObject> attack_Point;

  /// Finds the animation wrapper, the agent and the hero (tagged "Player").
  void Awake() override;
  /// Starts in PATROL with both timers full, so the first patrol frame draws a destination and
  /// the first attack frame strikes.
  void Start() override;
  /// Runs the patrol, chase and attack steps in that order, each on the state the one before left.
  void Update() override;

  void Patrol();
  void Chase();
  void Attack();
  /// Heads for the mesh point nearest a random point between patrol_Radius_Min and
  /// patrol_Radius_Max away; when the mesh has no point there, the current destination stays.
  void SetNewRandomDestination();

  /// Replaces the generator behind patrol destinations (a scene run uses the object's own seed).
  void seedPatrol(uint32_t seed) { dice_ = PatrolDice(seed); }
  float patrolTimer() const { return patrol_Timer; }
  float attackTimer() const { return attack_Timer; }
  float currentChaseDistance() const { return current_Chase_Distance; }
  bool hasTarget() const { return target.get() != nullptr; }

 private:
  bool findTarget();
  float distanceToTarget() const;
  bool agentMoving() const;

  float current_Chase_Distance = 0;
  float patrol_Timer = 0;
  float attack_Timer = 0;
  engine::Ref<engine::GameObject> target;  // the hero, whose transform is read
  PatrolDice dice_;
};
