#pragma once

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "game/combat/Health.h"

namespace engine {
class Animator;
class AudioSource;
class Image;
}  // namespace engine
class EnemyController;

/// The melee enemy's health and hit reactions: the hero's sword (by name), the tornado (by
/// name "Tornado") and a car (tag "CarKiller") each cost health and play "Hit" a moment later;
/// a lethal contact drops a first-aid pickup, plays "Die" and removes the enemy 3 s later.
class DetectCollision : public engine::Behaviour, public Health {
 public:
  /// Ten points make a full bar.
  float healthPoints = 1;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Image> HealthReduse;
  engine::Ref<EnemyController> mEnemyController;
  engine::Ref<engine::AudioSource> hit;
  /// The pickup copied into the scene at EnemiPosition on each death step.
  engine::PrefabRef PlayerHelthBox;
  engine::Ref<engine::GameObject> EnemiPosition;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// Plays the animator state "Hit" and the hit sound.
  void animplay();
  /// Drops the pickup, plays "Die", sets "dead", and destroys the enemy 2 s later.
  void destory();

  /// A contact with `other`, as the trigger reports it; the death test follows every contact.
  void onContact(engine::GameObject& other);
  float healthFraction() const override;
  bool alive() const override { return !dying_; }

 private:
  void lose(float points);
  void deathTest(const engine::GameObject& other);
  void react(const engine::GameObject& other, bool knock);

  bool dying_ = false;
};
