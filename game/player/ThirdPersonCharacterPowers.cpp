// The hero's powers on the character: rope swing, rope refills, the rope panel and the tornado.
#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/player/ThirdPersonCharacter.h"

using namespace engine;

namespace {
void setActive(const Ref<GameObject>& object, bool active) {
  if (auto* go = object.get()) go->setActive(active);
}
constexpr int kFullRopes = 10;
constexpr int kRefillPrice = 500;
constexpr float kTornadoSpeed = 10;
}  // namespace

// The swing neither checks nor spends the rope count.
void ThirdPersonCharacter::Rope() {
  if (auto* body = m_Rigidbody.get()) body->setVelocity(transform().up() * m_Speed);
  m_MoveSpeedMultiplier = 3;
  setActive(rope, true);
  if (auto* animator = m_Animator.get()) animator->play("Fly");
  Invoke("RopeRest", 1);
  if (auto* button = FlyBhuuto.get()) button->interactable = false;
}

// Also ends a speed boost's multiplier, though its effect stays shown.
void ThirdPersonCharacter::RopeRest() {
  m_MoveSpeedMultiplier = 1;
  Invoke("ropeHide", 1);
  Invoke("ropeHide1", 3);
}

void ThirdPersonCharacter::ropeHide() { setActive(rope, false); }

void ThirdPersonCharacter::ropeHide1() {
  if (auto* button = FlyBhuuto.get()) button->interactable = true;
}

void ThirdPersonCharacter::SwingPlus() {
  settings().setInt("RopeCount", kFullRopes);
  showRopeCount();
}

// Tests the balance only; the coins stay where they are.
void ThirdPersonCharacter::CoinsPurchase() {
  if (settings().getInt("Score", 0) >= kRefillPrice && settings().getInt("RopeCount", 0) <= kFullRopes - 1) {
    settings().setInt("RopeCount", kFullRopes);
    return;
  }
  setActive(NotEnoughCash, true);
  Invoke("disableNotEnoughCash", 2);
}

void ThirdPersonCharacter::disableNotEnoughCash() { setActive(NotEnoughCash, false); }
void ThirdPersonCharacter::panelSshow() { setActive(Panel, true); }
void ThirdPersonCharacter::panelHide() { setActive(Panel, false); }

// Nothing guards a second press: each schedules its own steps, and the first TornadoOff to come
// hides the tornado.
void ThirdPersonCharacter::TornadoON() {
  auto* effect = Tornado.get();
  if (effect) {
    if (auto* at = target.get()) effect->transform().setPosition(at->transform().position());
  }
  setActive(Tornado_Object, true);
  if (auto* animator = m_Animator.get()) animator->play("TornadoFire");
  if (effect) effect->play();
  Invoke("moveForwards", 3);
}

void ThirdPersonCharacter::moveForwards() {
  if (auto* body = Tornado_rigidbody.get()) body->setVelocity(transform().forward() * kTornadoSpeed);
  Invoke("TornadoOff", 6);
}

// The run's speed ends with it: a hidden body keeps its velocity, and the next press would race
// off at once instead of spinning in place.
void ThirdPersonCharacter::TornadoOff() {
  if (auto* body = Tornado_rigidbody.get()) body->setVelocity(Vector3::zero());
  if (auto* effect = Tornado.get()) effect->stop();
  setActive(Tornado_Object, false);
}
