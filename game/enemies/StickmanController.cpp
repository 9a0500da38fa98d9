#include "game/enemies/StickmanController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/combat/Health.h"
#include "game/enemies/BehindHero.h"
#include "game/enemies/stickmananimation.h"

using namespace engine;

namespace {
// Behind the hero (behindHero) the wait between strikes runs at this share of its pace.
constexpr float kBackStrikePace = 0.5f;
}  // namespace

void StickmanController::Awake() {
  enemy_Anim = getComponent<stickmananimation>();
  navAgent = getComponent<NavMeshAgent>();
  target = GameObject::findWithTag("Player");
  // Each enemy draws its own patrol, the same way every run of the scene.
  dice_ = PatrolDice(gameObject().handle().index);
  // Golden-angle steps give neighbours in the object table sides far apart.
  surroundAngle_ = static_cast<float>(gameObject().handle().index % 64) * 2.39996f;
}

// The level switches its layout on before its hero, so a stickman created then looks once more
// before its first frame; with no hero at all it stands idle.
bool StickmanController::findTarget() {
  if (target.get()) return true;
  target = GameObject::findWithTag("Player");
  if (target.get()) return true;
  Debug::LogWarning("StickmanController: no object tagged \"Player\"; " + gameObject().name() + " stands idle");
  return false;
}

void StickmanController::Start() {
  enemy_State = PATROL;
  patrol_Timer = patrol_For_This_Time;
  attack_Timer = wait_Before_Attack;
  current_Chase_Distance = chase_Distance;
  traffic_.find();
  findPack();
  if (!findTarget()) {
    if (auto* agent = navAgent.get()) agent->isStopped = true;
    if (auto* anim = enemy_Anim.get()) anim->Walk(false);
  }
}

void StickmanController::Update() {
  if (!target.get()) return;
  // A car coming down its lane comes first: the chase or patrol waits on the kerb.
  if (auto* agent = navAgent.get(); agent && traffic_.steerClear(*agent, run_Speed)) {
    if (auto* anim = enemy_Anim.get()) anim->Run(agentMoving());
    return;
  }
  if (enemy_State == PATROL) Patrol();
  if (enemy_State == CHASE) Chase();
  if (enemy_State == ATTACK) Attack();
}

float StickmanController::distanceToTarget() const {
  const GameObject* hero = target.get();
  // Infinity counts as out of range in each comparison: Patrol stays in patrol, Chase gives up and
  // Attack goes back to chasing.
  return hero ? Vector3::distance(transform().position(), hero->transform().position()) : INFINITY;
}

bool StickmanController::agentMoving() const {
  const NavMeshAgent* agent = navAgent.get();
  return agent && agent->velocity().sqrMagnitude() > 0;
}

void StickmanController::Patrol() {
  if (auto* agent = navAgent.get()) {
    agent->isStopped = false;
    agent->speed = walk_Speed;
  }
  patrol_Timer += Time::deltaTime();
  if (patrol_Timer > patrol_For_This_Time) {
    SetNewRandomDestination();
    patrol_Timer = 0;
  }
  auto* anim = enemy_Anim.get();
  if (anim) anim->Walk(agentMoving());
  if (distanceToTarget() <= chase_Distance) {
    if (anim) anim->Walk(false);
    enemy_State = CHASE;
    callPack();
  }
}

// Once, when the layout starts: the pack is who stands near now, not who wanders by later.
void StickmanController::findPack() {
  pack_.clear();
  if (call_Radius <= 0) return;
  const Vector3 at = transform().position();
  for (StickmanController* other : findObjectsOfType<StickmanController>())
    if (other != this && Vector3::distance(at, other->transform().position()) <= call_Radius) pack_.emplace_back(other);
}

void StickmanController::callPack() {
  for (const Ref<StickmanController>& fellow : pack_)
    if (StickmanController* other = fellow.get()) other->called();
}

void StickmanController::called() {
  if (enemy_State != PATROL || !target.get()) return;
  if (const auto* health = getComponent<Health>(); health && !health->alive()) return;
  // A little beyond where the hero stands, so a step back does not end the chase at once.
  chase_Distance = std::max(chase_Distance, distanceToTarget() + chase_After_Attack_Distance);
  if (auto* anim = enemy_Anim.get()) anim->Walk(false);
  enemy_State = CHASE;
}

void StickmanController::Chase() {
  auto* agent = navAgent.get();
  if (agent) {
    agent->isStopped = false;
    agent->speed = run_Speed;
    if (auto* hero = target.get()) {
      const Vector3 at = hero->transform().position();
      // Its own side of the hero, when the mesh reaches there; the hero's spot otherwise.
      if (!agent->setDestination(surroundPoint(at))) agent->setDestination(at);
    }
  }
  auto* anim = enemy_Anim.get();
  if (anim) anim->Run(agentMoving());
  const float distance = distanceToTarget();
  if (distance <= attack_Distance) {
    if (anim) {
      anim->Run(false);
      anim->Walk(false);
    }
    enemy_State = ATTACK;
    chase_Distance = current_Chase_Distance;
  } else if (distance > chase_Distance) {
    if (anim) anim->Run(false);
    enemy_State = PATROL;
    patrol_Timer = patrol_For_This_Time;
    chase_Distance = current_Chase_Distance;
  }
}

Vector3 StickmanController::surroundPoint(Vector3 hero) const {
  return hero + Vector3{std::sin(surroundAngle_), 0, std::cos(surroundAngle_)} * surround_Radius;
}

bool StickmanController::atHerosBack() const { return behindHero(transform().position(), target.get()); }

// A standing striker keeps its face to the hero, so its fist meets the hero and not the air.
void StickmanController::faceTarget() {
  const GameObject* hero = target.get();
  if (!hero) return;
  Vector3 to = hero->transform().position() - transform().position();
  to.y = 0;
  if (to.sqrMagnitude() < 1e-6f) return;
  const Quaternion wanted = Quaternion::lookRotation(to.normalized(), Vector3::up());
  transform().setRotation(Quaternion::slerp(transform().rotation(), wanted, std::min(1.0f, Time::deltaTime() * 8)));
}

void StickmanController::Attack() {
  // A hero who steps back out of reach is followed in, striking, rather than left to walk away
  // from a figure swinging at the air; within reach the striker stands.
  const float distance = distanceToTarget();
  if (auto* agent = navAgent.get()) {
    if (distance > attack_Distance) {
      agent->isStopped = false;
      agent->speed = run_Speed;
      if (auto* hero = target.get()) {
        const Vector3 at = hero->transform().position();
        if (!agent->setDestination(surroundPoint(at))) agent->setDestination(at);
      }
    } else {
      agent->setVelocity(Vector3::zero());
      agent->isStopped = true;
    }
  }
  faceTarget();
  // Striking at the hero's back, out of the way it looks, it swings at half pace: a player
  // fighting the one in front is not worn down unseen.
  attack_Timer += Time::deltaTime() * (atHerosBack() ? kBackStrikePace : 1.0f);
  if (attack_Timer > wait_Before_Attack) {
    if (auto* anim = enemy_Anim.get()) anim->Attack();
    attack_Timer = 0;
    if (attack_Point.get()) Invoke("strike", strike_Delay);
  }
  if (distance > attack_Distance + chase_After_Attack_Distance) enemy_State = CHASE;
}

void StickmanController::SetNewRandomDestination() {
  const float radius = dice_.range(patrol_Radius_Min, patrol_Radius_Max);
  // radius is the outer bound of the offset, not its length: a radius of 40 with a sphere point of
  // length 0.5 gives a point 20 away.
  const Vector3 point = transform().position() + dice_.insideUnitSphere() * radius;
  const NavMeshHit sample = NavMesh::samplePosition(point, radius, NavMesh::AllAreas);
  if (!sample.hit) return;
  if (auto* agent = navAgent.get()) agent->setDestination(sample.position);
}

void StickmanController::strike() {
  // A stickman already dealt its lethal blow laughs instead of striking.
  if (const auto* health = getComponent<Health>(); health && !health->alive()) return;
  if (auto* fist = attack_Point.get()) {
    fist->setActive(true);
    Invoke("sheathe", strike_Length);
  }
}

void StickmanController::sheathe() {
  if (auto* fist = attack_Point.get()) fist->setActive(false);
}

SC_COMPONENT(StickmanController) {
  t.field("enemy_Anim", &StickmanController::enemy_Anim);
  t.field("navAgent", &StickmanController::navAgent);
  t.field("enemy_State", &StickmanController::enemy_State);
  t.field("walk_Speed", &StickmanController::walk_Speed);
  t.field("run_Speed", &StickmanController::run_Speed);
  t.field("chase_Distance", &StickmanController::chase_Distance);
  t.field("attack_Distance", &StickmanController::attack_Distance);
  t.field("chase_After_Attack_Distance", &StickmanController::chase_After_Attack_Distance);
  t.field("patrol_Radius_Min", &StickmanController::patrol_Radius_Min);
  t.field("patrol_Radius_Max", &StickmanController::patrol_Radius_Max);
  t.field("patrol_For_This_Time", &StickmanController::patrol_For_This_Time);
  t.field("wait_Before_Attack", &StickmanController::wait_Before_Attack);
  t.field("attack_Point", &StickmanController::attack_Point);
  t.field("strike_Delay", &StickmanController::strike_Delay);
  t.field("strike_Length", &StickmanController::strike_Length);
  t.field("surround_Radius", &StickmanController::surround_Radius);
  t.field("staggered_By_Blows", &StickmanController::staggered_By_Blows);
  t.field("call_Radius", &StickmanController::call_Radius);
  t.method("Patrol", &StickmanController::Patrol);
  t.method("Chase", &StickmanController::Chase);
  t.method("Attack", &StickmanController::Attack);
  t.method("SetNewRandomDestination", &StickmanController::SetNewRandomDestination);
  t.method("strike", &StickmanController::strike);
  t.method("sheathe", &StickmanController::sheathe);
}
