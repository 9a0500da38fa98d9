/*
 * Drives a melee enemy that closes on the hero, stops in reach and lands timed blows. Update()
 * decides each frame whether to dodge, chase or stand, and pursue() does the moving and punching,
 * starting WaitToDamagePlayer() when a blow is due. The session links it to the rest of the game:
 * inCar holds the chase back, carButton is cleared here and damagePlayer is raised here.
 */
#include "game/enemies/EnemyController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/enemies/BehindHero.h"
#include "game/enemies/DetectCollision.h"
#include "game/session/Session.h"

using namespace engine;

namespace {
constexpr float kRunSpeed = 6;
constexpr float kPunchReach = 2;
// Health must be above this to punch: at 3 the enemy punches, and once a sword blow takes it to 2
// it no longer does.
constexpr float kFitToPunch = 2;
constexpr float kTurnRate = 5;
constexpr float kParkedSpeed = -1;
// Behind the hero (behindHero) a punch winds up at this share of its pace, and each one afresh:
// a player who turns sees it coming.
constexpr float kBackWindUpPace = 0.5f;
}  // namespace

void EnemyController::Start() {
  target = GameObject::findWithTag("Player");
  agent = getComponent<NavMeshAgent>();
  anim = getComponent<Animator>();
  traffic_.find();
  if (!target.get())
    Debug::LogWarning("EnemyController: no object tagged \"Player\"; " + gameObject().name() + " stands idle");
}

void EnemyController::setPunch(bool on) {
  if (auto* a = anim.get()) a->setBool("punch", on);
}

void EnemyController::Update() {
  GameObject* hero = target.get();
  if (!hero) return;
  if (session().carButton && session().inCar) leaveHeroInCar();
  // With a stoppingDistance above 2 the punch can come back in the same frame: at distance 2.2 and
  // stoppingDistance 2.5, pursue() turns it on again.
  if (distance >= kPunchReach) setPunch(false);
  hit = distance <= lookRadius;
  NavMeshAgent* nav = agent.get();
  // A car coming down its lane comes first: the chase waits on the kerb.
  const bool dodging = nav && traffic_.steerClear(*nav, kRunSpeed);
  if (dodging) setPunch(false);
  if (hit && !session().inCar && !dodging) pursue();
  if (!hit && nav && !dodging) nav->speed = kParkedSpeed;
  if (auto* a = anim.get()) a->setFloat("Speed", nav ? nav->velocity().magnitude() : 0);
  distance = Vector3::distance(hero->transform().position(), transform().position());
}

// Only the first enemy to run its frame sees the flag: it clears it for everyone.
void EnemyController::leaveHeroInCar() {
  hit = false;
  setPunch(false);
  auto* a = anim.get();
  if (a) a->setFloat("Speed", 0);
  session().carButton = false;
  // Lasts only until Update() measures again. It is beyond kPunchReach but within the default
  // lookRadius of 10, so it is the inCar test that keeps pursue() from running.
  distance = 4;
  Debug::Log(a && a->getBool("punch") ? "True" : "False");
}

void EnemyController::pursue() {
  NavMeshAgent* nav = agent.get();
  if (!nav) return;
  nav->speed = kRunSpeed;
  nav->setDestination(target.get()->transform().position());
  // In reach it stands and punches instead of running on into the hero.
  nav->isStopped = distance <= nav->stoppingDistance;
  if (distance > nav->stoppingDistance) {
    // Leaving reach loses the wind-up, so a hero who steps back in faces a full one.
    windUp_ = 0;
    return;
  }
  nav->setVelocity(Vector3::zero());
  const DetectCollision* health = m_DetectCollision.get();
  if (health && health->healthPoints > kFitToPunch) {
    setPunch(true);
    FaceTarget();
    const bool atBack = atHerosBack();
    windUp_ += Time::deltaTime() * (atBack ? kBackWindUpPace : 1.0f);
    if (damgeOnce && windUp_ >= punch_WindUp) {
      StartCoroutine(WaitToDamagePlayer());
      // In front, windUp_ stays above punch_WindUp after the first blow, so the 1 s pause alone
      // spaces the next ones. From behind it starts again: with punch_WindUp at 0.8, each blow
      // takes 1.6 s to wind up.
      if (atBack) windUp_ = 0;
    }
  } else {
    setPunch(false);
  }
}

bool EnemyController::atHerosBack() const { return behindHero(transform().position(), target.get()); }

void EnemyController::FaceTarget() {
  GameObject* hero = target.get();
  if (!hero) return;
  Vector3 direction = (hero->transform().position() - transform().position()).normalized();
  direction.y = 0;
  if (direction.sqrMagnitude() == 0) return;  // standing on the hero: no way to look
  const Quaternion wanted = Quaternion::lookRotation(direction, Vector3::up());
  // At 0.02 s a frame the factor is 0.1: a hero 90 degrees off is 81 degrees off after one frame,
  // and the turn slows as it closes.
  transform().setRotation(Quaternion::slerp(transform().rotation(), wanted, Time::deltaTime() * kTurnRate));
}

Routine EnemyController::WaitToDamagePlayer() {
  // Stays false until the wait ends, so pursue() cannot start a second routine in between.
  damgeOnce = false;
  session().damagePlayer = true;
  co_await WaitForSeconds{1};
  damgeOnce = true;
}

void EnemyController::OnTriggerEnter(Collider& other) { onContact(other.gameObject()); }

void EnemyController::onContact(GameObject& other) {
  // Matches the tag, while DetectCollision matches the name, so a sword needs both to reach both
  // components.
  if (!other.compareTag("sword")) return;
  Debug::Log("working in enemyController");
  hit = true;
}

DebugSphere EnemyController::debugSphere() const { return {transform().position(), lookRadius, Color::red()}; }

void EnemyController::drawDebug(engine::DebugDraw& draw) const {
  const DebugSphere s = debugSphere();
  draw.wireSphere(s.center, s.radius, s.color);
}

void EnemyController::OnEnable() { gameObject().world().service<engine::DebugDraw>().join(*this); }

void EnemyController::OnDisable() {
  if (auto* overlay = gameObject().world().findService<engine::DebugDraw>()) overlay->leave(*this);
}

SC_COMPONENT(EnemyController) {
  t.field("lookRadius", &EnemyController::lookRadius);
  t.field("target", &EnemyController::target);
  t.field("agent", &EnemyController::agent);
  t.field("anim", &EnemyController::anim);
  t.field("hit", &EnemyController::hit);
  t.field("distance", &EnemyController::distance);
  t.field("m_DetectCollision", &EnemyController::m_DetectCollision);
  t.field("punch_WindUp", &EnemyController::punch_WindUp);
  t.method("FaceTarget", &EnemyController::FaceTarget);
  t.method("WaitToDamagePlayer", &EnemyController::WaitToDamagePlayer);
}
