/*
 * Counts sword contacts against two separate totals: CurrentHealth, which feeds the bar, and
 * health, which decides death. Start has to run first, since it fetches the animation and bar
 * references that the other methods use. A contact plays the flinch while the stickman is alive,
 * then lowers both totals, and Die starts the delayed removal once health is used up.
 */
#include "game/enemies/StickmanDie.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/combat/HitReaction.h"
#include "game/enemies/StickmanController.h"
#include "game/enemies/stickmanSlider.h"
#include "game/enemies/stickmananimation.h"

using namespace engine;

void StickmanDie::Start() {
  enemy_Anim = getComponent<stickmananimation>();
  StickmanSlider = findObjectOfType<stickmanSlider>();
  // Only the bar's total starts from maxHealth; health keeps the value of its own field.
  CurrentHealth = maxHealth;
  if (auto* s = StickmanSlider.get()) s->SetMaxHealth(maxHealth);
}

void StickmanDie::OnTriggerEnter(Collider& other) { onContact(other.gameObject()); }

void StickmanDie::onContact(GameObject& other) {
  if (!other.compareTag("sword")) return;
  // The blow shows on a figure still standing: a flinch through its own "Hit", and the reaction.
  if (alive()) {
    // alive() is tested before the damage, so the killing blow flinches too: from 100, the fifth
    // contact finds health at 20, plays the hit, then brings it to 0 and calls Die.
    if (auto* anim = enemy_Anim.get()) anim->Hit(true);
    Invoke("endHit", 0.25f);
    if (auto* reaction = getComponent<HitReaction>()) reaction->react(other.transform().position());
    // The flinch breaks off a strike on its way, unless the stickman is tough enough to ignore it.
    if (auto* controller = getComponent<StickmanController>(); controller && controller->staggered_By_Blows)
      controller->CancelInvoke("strike");
  }
  TakeDamage(kSwordDamage);
  health -= kSwordDamage;
  if (health <= 0) Die();
}

void StickmanDie::endHit() {
  if (auto* anim = enemy_Anim.get()) anim->Hit(false);
}

float StickmanDie::healthFraction() const {
  // Avoids dividing by zero. Otherwise 60 of 100 gives 0.6, and the clamp holds the result at 0
  // when blows after death push health below zero.
  if (maxHealth <= 0) return 0;
  return std::clamp(health / static_cast<float>(maxHealth), 0.0f, 1.0f);
}

void StickmanDie::TakeDamage(int damage) {
  CurrentHealth -= damage;
  if (auto* s = StickmanSlider.get()) s->SetHealth(CurrentHealth);
}

void StickmanDie::Die() {
  if (auto* anim = enemy_Anim.get()) anim->Laugh(true);
  StartCoroutine(StickmanDeath());
}

Routine StickmanDie::StickmanDeath() {
  co_await WaitForSeconds{2};
  destroy(&gameObject());
}

SC_COMPONENT(StickmanDie) {
  t.field("maxHealth", &StickmanDie::maxHealth);
  t.field("CurrentHealth", &StickmanDie::CurrentHealth);
  t.field("health", &StickmanDie::health);
  t.method("TakeDamage", &StickmanDie::TakeDamage);
  t.method("Die", &StickmanDie::Die);
  t.method("StickmanDeath", &StickmanDie::StickmanDeath);
  t.method("endHit", &StickmanDie::endHit);
}
