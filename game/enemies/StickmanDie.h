#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/combat/Health.h"

class stickmanSlider;
class stickmananimation;

/// The stickman's health: each "sword" contact costs 20 on the shared bar and on the health
/// that decides death; at 0 or below the enemy laughs its dying laugh and goes 2 s later.
class StickmanDie : public engine::Behaviour, public Health {
 public:
  int maxHealth = 100;
  int CurrentHealth = 0;
  float health = 100;

  /// Finds the animation wrapper and the scene's bar, and sets the bar full with maxHealth.
  void Start() override;
  /// Only objects tagged "sword" count; every contact counts, also after death.
  void OnTriggerEnter(engine::Collider& other) override;

  /// Lowers CurrentHealth and shows it on the bar.
  void TakeDamage(int damage);
  /// "Laugh" on, and the enemy is destroyed 2 s of game time later.
  void Die();
  /// Waits 2 s of game time, then destroys the whole enemy.
  engine::Routine StickmanDeath();

  /// A contact with `other`, as the trigger reports it.
  void onContact(engine::GameObject& other);
  stickmanSlider* bar() const { return StickmanSlider.get(); }
  float healthFraction() const override;
  bool alive() const override { return health > 0; }
  /// Ends the flinch that a blow started.
  void endHit();

 private:
  static constexpr int kSwordDamage = 20;

  engine::Ref<stickmanSlider> StickmanSlider;
  engine::Ref<stickmananimation> enemy_Anim;
};
