#include "game/enemies/DetectCollision.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Graphic.h"
#include "game/combat/HitReaction.h"
#include "game/enemies/EnemyController.h"

using namespace engine;

namespace {
constexpr float kFullBar = 10;
constexpr const char* kCarKiller = "CarKiller";
}  // namespace

void DetectCollision::Start() { anim = getComponent<Animator>(); }

void DetectCollision::OnTriggerEnter(Collider& other) { onContact(other.gameObject()); }

// Health is not clamped here: a tornado takes 10 down to -15, and the bar is handed -1.5.
void DetectCollision::lose(float points) {
  healthPoints -= points;
  if (auto* bar = HealthReduse.get()) bar->setFillAmount(healthPoints / kFullBar);
}

// The three kinds are tested one after another on the same object, then the death test.
void DetectCollision::onContact(GameObject& other) {
  if (other.name() == "sword") {
    Debug::Log("Hit");
    lose(1);
    Invoke("animplay", 0.1f);
    react(other, true);
    if (auto* controller = mEnemyController.get()) controller->flinch();
  }
  if (other.name() == "Tornado") {
    Debug::Log("Tornado Hitting ");
    lose(25);
    Invoke("animplay", 0.6f);
    react(other, false);
    // Carried along by the tornado's spinning part, when the tornado has one.
    if (GameObject* spinner = GameObject::find("Rotate ")) transform().setParent(&spinner->transform());
  }
  if (other.compareTag(kCarKiller)) {
    Debug::Log("carHitting");
    lose(5);
    Invoke("animplay", 0.2f);
    react(other, true);
  }
  deathTest(other);
}

// The flash and the knock-back come at once; the flinch is "Hit", a moment later.
void DetectCollision::react(const GameObject& other, bool knock) {
  if (dying_) return;
  auto* reaction = getComponent<HitReaction>();
  if (!reaction) return;
  const float push = reaction->knockBack;
  if (!knock) reaction->knockBack = 0;
  reaction->react(other.transform().position());
  reaction->knockBack = push;
}

float DetectCollision::healthFraction() const { return std::clamp(healthPoints / kFullBar, 0.0f, 1.0f); }

void DetectCollision::deathTest(const GameObject& other) {
  if (healthPoints <= 1 && other.compareTag(kCarKiller)) {
    dying_ = true;
    if (auto* body = getComponent<RigidBody>()) body->setIsKinematic(true);
    Invoke("destory", 1);
  } else if (healthPoints <= 0.5f) {
    dying_ = true;
    // Every collider of the enemy goes, the trigger that hits and cars are told about as well as
    // the solid capsule, so that it can no longer be touched.
    for (Collider* collider : gameObject().getComponents<Collider>()) destroy(collider);
    Invoke("destory", 1);
  }
}

void DetectCollision::animplay() {
  if (auto* a = anim.get()) a->play("Hit");
  if (auto* s = hit.get()) s->play();
}

void DetectCollision::destory() {
  const GameObject* at = EnemiPosition.get();
  if (at && !PlayerHelthBox.empty())
    instantiate(PlayerHelthBox, at->transform().position(), at->transform().rotation());
  if (auto* a = anim.get()) a->play("Die");
  // The punch stays off afterwards if the controller's m_DetectCollision is this component, since
  // pursue raises it only above 2 points.
  if (auto* controller = mEnemyController.get())
    if (auto* a = controller->anim.get()) a->setBool("punch", false);
  if (auto* a = anim.get()) a->setBool("dead", true);
  Debug::Log("enemy Dead");
  destroy(&gameObject(), 2);
}

SC_COMPONENT(DetectCollision) {
  t.field("healthPoints", &DetectCollision::healthPoints);
  t.field("anim", &DetectCollision::anim);
  t.field("HealthReduse", &DetectCollision::HealthReduse);
  t.field("mEnemyController", &DetectCollision::mEnemyController);
  t.field("hit", &DetectCollision::hit);
  t.field("PlayerHelthBox", &DetectCollision::PlayerHelthBox);
  t.field("EnemiPosition", &DetectCollision::EnemiPosition);
  t.method("animplay", &DetectCollision::animplay);
  t.method("destory", &DetectCollision::destory);
}
