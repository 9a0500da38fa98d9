#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/enemies/EnemyState.h"
#include "game/enemies/PatrolDice.h"
#include "game/enemies/TrafficLanes.h"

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
  /// The strike's fist: shown from strike_Delay after each "Attack" for strike_Length.
  engine::Ref<engine::GameObject> attack_Point;
  float strike_Delay = 0.3f;
  float strike_Length = 0.15f;
  /// How far from the hero a chaser makes for, each on its own side of the hero, so that a
  /// group surrounds the hero instead of queueing behind one another.
  float surround_Radius = 1.2f;
  /// Whether a blow that lands breaks off a strike on its way; a tough stickman's goes through.
  bool staggered_By_Blows = true;
  /// Stickmen standing within this many metres of one another when the level starts are a pack:
  /// the one that notices the hero calls the others, who run in with it. 0: it fights alone.
  float call_Radius = 0;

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
  /// Shows the fist (a strike lands on what it touches) and hides it again.
  void strike();
  void sheathe();
  /// Called by a fellow of its pack that noticed the hero: a patrolling stickman runs in, its
  /// chase reaching as far as the hero stands now (the chase distance is its own again once the
  /// chase ends).
  void called();
  /// The fellows it calls, found once when the level starts.
  size_t packSize() const { return pack_.size(); }
  /// Where this chaser makes for around a hero standing at `hero`.
  engine::Vector3 surroundPoint(engine::Vector3 hero) const;

  /// Standing behind the hero, out of the way it looks: it strikes from there at half pace.
  bool atHerosBack() const;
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
  void faceTarget();
  void findPack();
  void callPack();

  float current_Chase_Distance = 0;
  float patrol_Timer = 0;
  float attack_Timer = 0;
  engine::Ref<engine::GameObject> target;  // the hero, whose transform is read
  PatrolDice dice_;
  TrafficLanes traffic_;
  float surroundAngle_ = 0;  // radians about the hero, fixed for this enemy
  std::vector<engine::Ref<StickmanController>> pack_;
};
